/*
 * Tests the store of earlier inputs and the drop-down that offers them beside an input line. The
 * store keeps a bounded list per number, newest first. The dialog tests fill it, open the list by
 * key or mouse, pick an entry and check that the text lands in the line while the dialog stays
 * open.
 */
#include "tui/history.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

TEST(HistoryStoreTest, NewestFirstWithoutRepeatsOrBlanks) {
  HistoryStore store(3);
  for (const char* t : {"a", "b", "", "a", "c", "d"}) store.Add(7, t);
  // Adding "a" again moves it to the front instead of repeating it, and the blank is ignored.
  // Before "d" the list is c, a, b; with room for 3, "d" pushes out "b".
  EXPECT_EQ(store.Entries(7), (std::vector<std::string>{"d", "c", "a"}));
  EXPECT_TRUE(store.Entries(8).empty());
}

constexpr int kLeft = 10, kTop = 6;

struct HistoryDialog {
  test::TestSession& s;
  HistoryStore store{};
  // Owned by the dialog, so it may be used only while the dialog is running.
  InputLine* line = nullptr;
  void Start() {
    store.Add(1, "W1AW");
    store.Add(1, "K2ABC");  // newest first: K2ABC, W1AW
    s.Start([this] {
      Application app(s.Screen(), s.Input(), s.Clock());
      Dialog d(Rect(10, 5, 50, 18), "History");
      line = d.Insert(std::make_unique<InputLine>(Rect(3, 2, 20, 3), 12));
      d.Insert(std::make_unique<History>(Rect(20, 2, 23, 3), line, 1, store));
      // Gives Tab another view to go to, so that the first line loses the focus and records its
      // text.
      d.Insert(std::make_unique<InputLine>(Rect(3, 4, 20, 5), 12));
      app.ExecDialog(d);
    });
  }
};

TEST(HistoryTest, DownOpensTheListAndEnterPicksAnEntry) {
  test::TestSession s;
  HistoryDialog d{s};
  d.Start();
  EXPECT_EQ(s.RowBytes(kTop + 2).substr(kLeft + 20, 3), "\xDE\x19\xDD");
  s.Press(KeyCode::Down);
  // The list stands below the line's row inside a frame.
  EXPECT_NE(s.Row(kTop + 2).find("K2ABC"), std::string::npos) << s.Row(kTop + 2);
  EXPECT_NE(s.Row(kTop + 3).find("W1AW"), std::string::npos) << s.Row(kTop + 3);
  s.Press(KeyCode::Down);
  s.Press(KeyCode::Enter);
  EXPECT_EQ(d.line->Data(), "W1AW");
  EXPECT_TRUE(d.line->GetState(sfFocused));
  EXPECT_FALSE(s.Finished()) << "the dialog stays open";
  s.Finish();
}

TEST(HistoryTest, LeavingTheLineRecordsItsTextAndAClickOpensTheList) {
  test::TestSession s;
  HistoryDialog d{s};
  d.Start();
  s.Type("DL1XYZ\t");
  EXPECT_EQ(d.store.Entries(1).front(), "DL1XYZ");
  s.Click(kLeft + 21, kTop + 2);
  EXPECT_TRUE(s.Shows("DL1XYZ"));
  s.Press(KeyCode::Esc);  // closes only the list
  EXPECT_FALSE(s.Finished());
  EXPECT_EQ(d.line->Data(), "DL1XYZ");
  s.Click(kLeft + 21, kTop + 2);
  s.DoubleClick(kLeft + 4, kTop + 3);  // the second entry, K2ABC
  EXPECT_EQ(d.line->Data(), "K2ABC");
  s.Finish();
}

}  // namespace
}  // namespace kelvo::tui

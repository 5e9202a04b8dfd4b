/*
 * Tests a list that shows its items in one or more columns, filled from top to bottom. Keys are
 * first sent directly to a list in a dialog that is not running, to check the focused item and the
 * first one shown. A running dialog then covers drawing, mouse clicks, the link with a scroll bar
 * and the broadcast sent when an item is chosen, which a small dialog class counts.
 */
#include "tui/list_viewer.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

std::vector<std::string> Numbers(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("item" + std::to_string(i));
  return v;
}

TEST(ListViewerTest, KeysMoveTheFocusAcrossColumns) {
  // Ten items in two columns of three rows.
  const KeyInput down = Key(KeyCode::Down), up = Key(KeyCode::Up), left = Key(KeyCode::Left),
                 right = Key(KeyCode::Right), pgDn = Key(KeyCode::PgDn), pgUp = Key(KeyCode::PgUp),
                 home = Key(KeyCode::Home), end = Key(KeyCode::End);
  struct Case {
    const char* what;
    // The page shows items 0 to 5, three per column, so Right adds 3. From 3 it goes to 6, which
    // is off the page, and the view moves on by one column to start at 3. After End the view
    // starts at 6 and shows the last column, with item 9 alone in it.
    std::vector<KeyInput> keys;
    int focused;
    int top;
  } cases[] = {
      {"down", {down, down}, 2, 0},
      {"up stops at the first", {up}, 0, 0},
      {"right goes a column on", {right}, 3, 0},
      {"right past the page scrolls one column", {right, right}, 6, 3},
      {"left comes back", {right, right, left, left}, 0, 0},
      {"page down is a page of both columns", {pgDn}, 6, 3},
      {"page up", {pgDn, pgUp}, 0, 0},
      {"end", {end}, 9, 6},
      {"home", {end, home}, 0, 0},
      {"down stops at the last", {end, down}, 9, 6},
  };
  for (const auto& c : cases) {
    Dialog d(Rect(0, 0, 40, 10), "L");
    auto* list = d.Insert(
        std::make_unique<StringListViewer>(Rect(1, 1, 21, 4), 2, nullptr, nullptr, Numbers(10)));
    for (const auto& k : c.keys) {
      Event e = Event::MakeKey(k);
      list->HandleEvent(e);
    }
    EXPECT_EQ(list->Focused(), c.focused) << c.what;
    EXPECT_EQ(list->TopItem(), c.top) << c.what;
  }
}

TEST(ListViewerTest, AShorterListScrollsBackToFillThePage) {
  // With one column of three rows, 5 items leave the top at 5 - 3 = 2. With two columns the top
  // moves in steps of three: for 8 items it is 3, which shows items 3 to 7.
  struct Case {
    int columns;
    int before, after;  // items
    int top;            // first item shown after
  } cases[] = {{1, 20, 5, 2}, {1, 20, 2, 0}, {2, 20, 8, 3}, {2, 20, 20, 15}};
  for (const auto& c : cases) {
    Dialog d(Rect(0, 0, 40, 10), "L");
    auto* list = d.Insert(std::make_unique<StringListViewer>(Rect(1, 1, 21, 4), c.columns, nullptr,
                                                             nullptr, Numbers(c.before)));
    Event end = Event::MakeKey(Key(KeyCode::End));
    list->HandleEvent(end);
    list->SetList(Numbers(c.after));
    EXPECT_EQ(list->TopItem(), c.top) << c.columns << " columns, " << c.before << " -> " << c.after;
    // The focus was on the last of the old items and is drawn back to the last of the new ones.
    EXPECT_EQ(list->Focused(), c.after - 1)
        << c.columns << " columns, " << c.before << " -> " << c.after;
  }
}

// Counts the selections its list viewer broadcasts.
class PickDialog : public Dialog {
 public:
  using Dialog::Dialog;
  void HandleEvent(Event& e) override {
    if (e.IsBroadcast(cmListItemSelected)) {
      // The broadcast carries the list itself, and the cast relies on that.
      picked = static_cast<ListViewer*>(e.message.info)->Focused();
      ++picks;
    }
    // The base class still gets the event, so the dialog's own handling goes on as usual.
    Dialog::HandleEvent(e);
  }
  int picked = -1;
  int picks = 0;
};

constexpr int kLeft = 10, kTop = 6;

TEST(ListViewerTest, DrawsColumnsAndDoubleClickSelects) {
  test::TestSession s;
  PickDialog* dialog = nullptr;
  ListViewer* list = nullptr;
  ScrollBar* bar = nullptr;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    PickDialog d(Rect(10, 5, 50, 15), "List");
    dialog = &d;
    bar = d.Insert(std::make_unique<ScrollBar>(Rect(22, 1, 23, 5)));
    list = d.Insert(
        std::make_unique<StringListViewer>(Rect(2, 1, 22, 5), 2, nullptr, bar, Numbers(12)));
    app.ExecDialog(d);
  });
  // Columns of ten cells: a blank, the text, the divider.
  EXPECT_EQ(s.RowBytes(kTop + 1).substr(kLeft + 2, 20), " item0   \xB3 item4    ");
  EXPECT_EQ(s.AttrAt(kLeft + 3, kTop + 1), ColorOf(Scheme::Gray, Role::ListFocused));
  // The second column starts at cell 12 of the dialog with item4, so its second row is item5.
  s.Click(kLeft + 13, kTop + 2);  // item5
  EXPECT_EQ(list->Focused(), 5);
  EXPECT_EQ(bar->Value(), 5) << "the bar follows the focus";
  EXPECT_EQ(dialog->picks, 0);
  s.DoubleClick(kLeft + 4, kTop + 3);  // item2
  EXPECT_EQ(dialog->picks, 1);
  EXPECT_EQ(dialog->picked, 2);
  s.Press(KeyCode::Enter);
  EXPECT_EQ(dialog->picks, 2);
  s.Click(kLeft + 22, kTop + 4);  // the bar's down arrow
  // The link works both ways: the bar goes from 2 to 3 and the focus of the list follows.
  EXPECT_EQ(list->Focused(), 3);
  s.Finish();
}

}  // namespace
}  // namespace kelvo::tui

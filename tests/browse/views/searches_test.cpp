/*
 * Runs the call, date and record number searches against a small logbook and checks which contacts
 * they open. Call and date searches loop: a match opens, the dialog returns with its text, and the
 * next Enter goes on behind that match until a notice says nothing was found. The record number
 * search handles one number and ends. What was opened is read from the fixture's opened_ and
 * openedCalls_, in the order of opening.
 */
#include "browse/views/searches.h"

#include <gtest/gtest.h>

#include "tests/browse/browse_fixture.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class SearchTest : public test::BrowseLogFixture {
 protected:
  // There is no app.Run() here: the search handles its dialogs itself, and the session counts as
  // finished once it returns.
  void Run(test::TestSession& s, void (*search)(tui::Application&, const BrowseSources&)) {
    s.Start([this, &s, search] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      search(app, Sources());
    });
  }
  // Two matches with other calls before, between and after them, so a search has to skip contacts
  // as well as stop at them.
  void FillWithW1awAt5And9() {
    Fill(20, [](int n) {
      EntryForm f = test::NumberedContact(n);
      if (n == 5 || n == 9) f.call = "W1AW";
      return f;
    });
  }
};

TEST_F(SearchTest, CallSearchFindsEachMatchInTurnThenRestartsAfterTheNotice) {
  FillWithW1awAt5And9();
  test::TestSession s;
  Run(s, CallSearch);
  EXPECT_TRUE(s.Shows("Call Sign"));
  s.Type("W1AW\n");
  EXPECT_EQ(opened_, (std::vector<std::int32_t>{5}));
  EXPECT_TRUE(s.Shows("Call Sign")) << "the dialog comes back";
  EXPECT_TRUE(s.Shows("W1AW")) << "with the same text";
  s.Press(KeyCode::Enter);
  EXPECT_EQ(opened_, (std::vector<std::int32_t>{5, 9}));
  // Contacts 10 to 20 hold no further match, so this Enter brings the notice and leaves opened_ at
  // two entries.
  s.Press(KeyCode::Enter);
  EXPECT_TRUE(s.Shows("Call Not Found"));
  EXPECT_TRUE(s.Shows("Warning"));
  EXPECT_EQ(opened_.size(), 2u);
  s.Press(KeyCode::Enter);  // OK: from contact 1 again
  s.Press(KeyCode::Enter);
  EXPECT_EQ(opened_, (std::vector<std::int32_t>{5, 9, 5}));
  EXPECT_EQ(openedCalls_, (std::vector<std::string>{"W1AW", "W1AW", "W1AW"}));
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
  s.Finish();
}

TEST_F(SearchTest, EscInTheNotFoundNoticeEndsTheSearch) {
  FillWithW1awAt5And9();
  test::TestSession s;
  Run(s, CallSearch);
  s.Type("W1AWX\n");  // longer than every stored W1AW
  EXPECT_TRUE(s.Shows("Call Not Found"));
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
  s.Finish();
  EXPECT_TRUE(opened_.empty());
}

TEST_F(SearchTest, DateSearchOnAnEmptyLogbookSaysNotFoundAtOnce) {
  // Without a Fill the logbook has no contacts, so the search has nothing to read.
  test::TestSession s;
  Run(s, DateSearch);
  EXPECT_TRUE(s.Shows("Date Search"));
  s.Type("070494\n");
  EXPECT_TRUE(s.Shows("Date Not Found"));
  s.Press(KeyCode::Enter);
  // Typed as six digits, the date is shown with slashes; OK in the notice leads back to the
  // dialog, not out of the search.
  EXPECT_TRUE(s.Shows("07/04/94")) << "the date is kept";
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
  s.Finish();
  EXPECT_TRUE(opened_.empty());
}

TEST_F(SearchTest, DateSearchOpensTheNextContactOfTheDate) {
  Fill(4, [](int n) {
    EntryForm f = test::NumberedContact(n);
    // The date is stored as six digits, month first. Contact 3 alone gets this one, so the second
    // Enter finds nothing in contact 4.
    if (n == 3) f.date = "123199";
    return f;
  });
  test::TestSession s;
  Run(s, DateSearch);
  s.Type("123199\n");
  EXPECT_EQ(opened_, (std::vector<std::int32_t>{3}));
  EXPECT_TRUE(s.Shows("12/31/99"));
  s.Press(KeyCode::Enter);
  EXPECT_TRUE(s.Shows("Date Not Found"));
  s.Finish();
}

// Valid numbers run from 1 to the contact count, here 20. 0, 21 and an empty text fall outside,
// while 20 itself still opens.
TEST_F(SearchTest, RecordNumberOutsideTheLogbookIsRefused) {
  Fill(20);
  struct Case {
    std::string typed;
    bool opens;
  } cases[] = {{"0", false}, {"", false}, {"21", false}, {"9", true}, {"20", true}};
  for (const auto& c : cases) {
    // The cases share one fixture, so contacts opened by an earlier case would otherwise be
    // counted again.
    opened_.clear();
    test::TestSession s;
    Run(s, RecordNoSearch);
    EXPECT_TRUE(s.Shows("Range is 1 to 20")) << c.typed;
    s.Type(c.typed + "\n");
    EXPECT_EQ(s.Shows("Search scope out of range"), !c.opens) << "'" << c.typed << "'";
    // For a refused number this closes the message, and the search then ends without asking again.
    s.Press(KeyCode::Enter);
    EXPECT_TRUE(s.Finished()) << c.typed;
    s.Finish();
    if (c.opens) {
      // stoi throws on an empty text, but the empty case is refused and does not reach this
      // branch.
      EXPECT_EQ(opened_, (std::vector<std::int32_t>{std::stoi(c.typed)}));
      EXPECT_EQ(openedCalls_.back(), "K" + c.typed);
    } else {
      EXPECT_TRUE(opened_.empty()) << c.typed;
    }
  }
}

TEST_F(SearchTest, EscapedRecordNumberDialogOpensNothing) {
  Fill(3);
  test::TestSession s;
  Run(s, RecordNoSearch);
  // A valid number is typed first, so it is Esc that keeps contact 2 from opening.
  s.Type("2");
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
  s.Finish();
  EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace kelvo

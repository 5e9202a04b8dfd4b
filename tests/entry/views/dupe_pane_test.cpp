/*
 * Checks how the record edit dialog finds another contact with the same call, shows it in the
 * duplicate pane and swaps it with the one being entered. The fixture logs 45 contacts and opens
 * the logbook again, so number 46 is a new contact. Leaving the call field with Tab starts the
 * search, and the tests then read the pane from the screen. The last test calls the search
 * directly on an index filled by hand.
 */
#include "entry/views/dupe_pane.h"

#include "entry_fixture.h"

namespace kelvo::entry_test {
namespace {

using test::TestSession;

class DupePaneTest : public EntryFixture {
 protected:
  // 45 contacts; W1XYZ at 12 and 40, the seven-character W1XYZAB at 30.
  void SetUp() override {
    for (int i = 1; i <= 45; ++i) {
      std::string call = i == 12 || i == 40 ? "W1XYZ"
                         : i == 30          ? "W1XYZAB"
                                            : "K" + std::to_string(i) + "AA";
      // Only contact 40 is on 21.300, so the frequency tells it from contact 12, which has the
      // same call.
      Log({call, "SSB", i == 40 ? "21.300" : "14.200", "Wland", "05", "08"});
    }
    Reopen();
  }
  std::string PaneRow(TestSession& s, int row) { return At(s, 11 + row, 50, 28); }
};

TEST_F(DupePaneTest, NewContactShowsTheLatestEarlierOne) {
  struct Case {
    std::string call;
    std::string row0;
  };
  // W1XYZAB doesn't find contact 30, because the index keeps six characters, W1XYZA, and the
  // search compares all seven of the typed call. W1XY shows that a mere prefix doesn't match.
  for (const Case& c : {Case{"W1XYZ", "DUPE QSO No:   40          "},
                        Case{"W1XYZAB", "DUPE QSO No:   NON         "},
                        Case{"W1XY", "DUPE QSO No:   NON         "}}) {
    SCOPED_TRACE(c.call);
    TestSession s;
    OpenEditor(s, 46);
    s.Type(c.call);
    s.Press(KeyCode::Tab);
    // The expected texts have 27 characters; the added blank fills the 28 that PaneRow cuts out.
    EXPECT_EQ(PaneRow(s, 0), c.row0 + " ");
    s.Press(KeyCode::Esc);
    s.Finish();
  }
}

TEST_F(DupePaneTest, EditingAContactShowsTheOtherOne) {
  // The search leaves out the contact's own number but not later ones: contact 12 finds 40.
  for (auto [own, other] : {std::pair{40, 12}, std::pair{12, 40}}) {
    TestSession s;
    OpenEditor(s, own);
    EXPECT_EQ(PaneRow(s, 0).substr(0, 18), "DUPE QSO No:   " + std::to_string(other) + " ") << own;
    EXPECT_EQ(PaneRow(s, 1).substr(0, 14), "Date: 07/04/94");
    s.Press(KeyCode::Esc);
    s.Finish();
  }
}

TEST_F(DupePaneTest, DupeButtonSwapsTheEarlierContactInAndBack) {
  TestSession s;
  OpenEditor(s, 46);
  s.Type("W1XYZ");
  s.Press(KeyCode::Tab);
  s.Press(Alt('n'));
  s.Type("Newname");
  EXPECT_EQ(PaneRow(s, 2), "Freq: 21.300   Mode: SSB    ");
  s.Press(Alt('u'));
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 40 of 46   ");
  EXPECT_EQ(At(s, 1, 67, 6), "21.300");
  // Op is the stored contact's name, so the typed Newname has left the field.
  EXPECT_EQ(At(s, 2, 11, 7), "Op     ");
  EXPECT_EQ(PaneRow(s, 0).substr(0, 18), "DUPE QSO No:   46 ") << "the pane holds the new contact";
  EXPECT_TRUE(flags_.DupeMode);
  s.Press(Alt('u'));
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 46 of 46   ");
  EXPECT_EQ(At(s, 1, 11, 5), "W1XYZ");
  EXPECT_EQ(At(s, 2, 11, 7), "Newname") << "everything typed so far is back";
  EXPECT_EQ(PaneRow(s, 0).substr(0, 18), "DUPE QSO No:   40 ");
  EXPECT_FALSE(flags_.DupeMode);
  s.Press(KeyCode::Esc);
  s.Finish();
}

TEST_F(DupePaneTest, SavingTheSwappedInContactBringsBackWhatWasTyped) {
  TestSession s;
  OpenEditor(s, 46);
  s.Type("W1XYZ");
  s.Press(KeyCode::Tab);
  s.Press(Alt('n'));
  s.Type("Newname");
  s.Press(Alt('u'));  // contact 40 comes in
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 40 of 46   ");
  s.Press(Alt('n'));
  s.Type("Oldname");
  s.Press(Alt('a'));  // save contact 40
  // The new contact returns with what was typed into it, not emptied.
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 46 of 46   ");
  EXPECT_EQ(At(s, 1, 11, 5), "W1XYZ");
  EXPECT_EQ(At(s, 2, 11, 7), "Newname");
  EXPECT_FALSE(flags_.DupeMode);
  s.Press(KeyCode::Esc);
  s.Finish();
  QsoRecord rec;
  std::string remark;
  ASSERT_TRUE(log_.ReadContact(40, rec, remark));
  EXPECT_EQ(rec.Name, "Oldname");
  EXPECT_EQ(log_.NextRecordNo(), 46) << "nothing was appended";
}

TEST(DupeRulesTest, SearchComparesWholeKeysAndSkipsTheOwnNumber) {
  RecentCallIndex index;
  index.Add("W1XYZ", 12);
  index.Add("W1XYZA", 20);
  index.Add("W1XYZAB", 30);  // keeps six characters
  index.Add("W1XYZ", 40);
  // No entry has number 99, so nothing is skipped and the latest match wins.
  EXPECT_EQ(FindDupe(index, "W1XYZ", 99), 40);
  EXPECT_EQ(FindDupe(index, "W1XYZ", 40), 12);
  EXPECT_EQ(FindDupe(index, "W1XYZ", 12), 40);
  EXPECT_EQ(FindDupe(index, "W1XYZA", 20), 30) << "the six-character key of a longer call";
  EXPECT_EQ(FindDupe(index, "W1XYZAB", 99), kNoDupe);
  EXPECT_EQ(FindDupe(index, "W1XY", 99), kNoDupe);
}

}  // namespace
}  // namespace kelvo::entry_test

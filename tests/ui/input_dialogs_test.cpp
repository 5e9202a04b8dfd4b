/*
 * Checks the small question dialogs: what they show, how they limit typed text, and what they hand
 * back on Enter and on Esc. Each dialog runs on the program thread and blocks there while the test
 * thread types. The result and the output values are written by that thread, so they are read only
 * after Finish. The dialogs differ in their rules: a cancelled range leaves the caller's values
 * alone, while a cancelled date still writes them.
 */
#include "ui/input_dialogs.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::ui {
namespace {

// Screen row where the desktop begins, below the menu bar's row; dialog rows are counted from it.
constexpr int kDesk = 1;

TEST(ClampRangeTest, KeepsTheRangeInsideTheLog) {
  // Both ends are brought into 1 to 250, and an end below the start is raised to the start. So
  // "100" to "50" gives 100 to 100, and "300" with an empty end gives 250 to 250.
  struct Case {
    const char* start;
    const char* end;
    std::int32_t wantStart, wantEnd;
  } cases[] = {
      {"0", "999", 1, 250}, {"100", "50", 100, 100}, {"300", "", 250, 250},
      {"", "", 1, 1},       {"20", "30", 20, 30},    {"x1", "12", 1, 12},
  };
  for (const auto& c : cases) {
    // A value outside the range shows up at once if an output is left unwritten.
    std::int32_t s = -7, e = -7;
    ClampRange(c.start, c.end, 1, 250, s, e);
    EXPECT_EQ(s, c.wantStart) << c.start << ".." << c.end;
    EXPECT_EQ(e, c.wantEnd) << c.start << ".." << c.end;
  }
}

class DialogTest : public ::testing::Test {
 protected:
  test::TestSession s;
  tui::Command result = 0;
};

TEST_F(DialogTest, AskRangeTypedAndAccepted) {
  std::int32_t start = -1, end = -1;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    result = AskRange(app, start, end, 1, 250, "Print Range", 1012);
  });
  EXPECT_TRUE(s.Shows("Valid Range is 1 to 250"));
  // The tab moves to the second field and the line feed accepts the dialog; 0 and 999 are then
  // clamped to 1 and 250.
  s.Type("0\t999\n");
  s.Finish();
  EXPECT_EQ(result, tui::cmOK);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 250);
}

TEST_F(DialogTest, AskRangeEscapedLeavesTheValues) {
  std::int32_t start = -1, end = -1;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    result = AskRange(app, start, end, 1, 250, "Print Range", 1012);
  });
  s.Type("12");
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(result, tui::cmCancel);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(end, -1);
}

TEST_F(DialogTest, AskDatePresetsTheFieldAndReadsItBack) {
  std::uint8_t m = 7, d = 4, y = 94;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    result = AskDate(app, "Date Search", 1007, m, d, y);
  });
  // Field at dialog (12, 4): screen row 1 + 3 + 4, text from column 23 + 13.
  EXPECT_EQ(s.RowBytes(kDesk + 7).substr(36, 8), "07/04/94") << s.Row(kDesk + 7);
  EXPECT_TRUE(s.Shows("mm/dd/yy"));
  s.Press(KeyCode::Enter);
  s.Finish();
  EXPECT_EQ(result, tui::cmOK);
  EXPECT_EQ(m, 7);
  EXPECT_EQ(d, 4);
  EXPECT_EQ(y, 94);
}

TEST_F(DialogTest, AskDateEmptyAndEscapedStillHandsBackWhatWasTyped) {
  std::uint8_t m = 0, d = 0, y = 0;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    result = AskDate(app, "Date Search", 1007, m, d, y);
  });
  // Zero parts are shown as blanks, not as "00".
  EXPECT_EQ(s.RowBytes(kDesk + 7).substr(36, 8), "  /  /  ");
  s.Type("1231");
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(result, tui::cmCancel);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(d, 31);
  // Only four digits were typed, so the year has no text and comes back as 0. A caller must look
  // at the result before using the date.
  EXPECT_EQ(y, 0);
}

TEST_F(DialogTest, AskTextOfWidthTwelveSpansColumns23To57AndUpperCases) {
  std::string value;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    result = AskText(app, 1005, "Search", "Call Sign", value, 12, 'U', 'U');
  });
  // One byte per cell makes the string positions equal to screen columns, which the corner checks
  // depend on.
  const std::string top = s.RowBytes(kDesk + 4);
  EXPECT_EQ(top.substr(23, 1), "\xC9") << s.Row(kDesk + 4);
  EXPECT_EQ(top.substr(56, 1), "\xBB");
  EXPECT_NE(top.substr(57, 1), "\xBB");
  EXPECT_NE(top.find(" Search "), std::string::npos);
  // The field takes 12 characters, so "567" is dropped and the rest is raised to upper case.
  s.Type("dl1abc/p1234567");
  s.Press(KeyCode::Enter);
  s.Finish();
  EXPECT_EQ(result, tui::cmYes);
  EXPECT_EQ(value, "DL1ABC/P1234");
}

TEST_F(DialogTest, AskTextCapitalizedRaisesOnlyTheFirstCharacter) {
  std::string value = "old";
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    result = AskTextCapitalized(app, 15, "Secondary Merge File", "~F~ile:", value, 15);
  });
  // The typed name replaces "old" instead of being added to it, and the letter after the dot stays
  // small.
  s.Type("second.klv\n");
  s.Finish();
  EXPECT_EQ(result, tui::cmYes);
  EXPECT_EQ(value, "Second.klv");
}

TEST_F(DialogTest, AskNumberLeftEmptyGivesZero) {
  std::int32_t value = 99;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    result = AskNumber(app, 1006, "Record No", value, 1, 41);
  });
  EXPECT_TRUE(s.Shows("Range is 1 to 41"));
  s.Press(KeyCode::Enter);
  s.Finish();
  EXPECT_EQ(result, tui::cmOK);
  // An empty field overwrites the 99 with 0, which lies outside 1 to 41 and so cannot be confused
  // with a real answer.
  EXPECT_EQ(value, 0);
}

TEST_F(DialogTest, AskNumberReadsTheDigits) {
  std::int32_t value = 0;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    result = AskNumber(app, 23, "Browse Start No", value, 1, 41);
  });
  // The field refuses the 'x', leaving "17".
  s.Type("x17\n");
  s.Finish();
  EXPECT_EQ(value, 17);
}

}  // namespace
}  // namespace kelvo::ui

/*
 * Runs the award command in a test session, feeds it keys and compares the text on the screen. The
 * path is selector, then country list or warning, then back to the selector or out. Each test
 * fills the summary before calling Start.
 */
#include <gtest/gtest.h>

#include <string>

#include "stats/views/award_commands.h"
#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::stats_views {
namespace {

using test::TestSession;

constexpr int kDesktopTop = 1;
constexpr int kLeft = 2;
constexpr int kTop = 1;  // the window's frame row on the desktop

struct AwardRun {
  TestSession s;
  LogSummary summary;
  NameLists names;

  AwardRun() {
    BandTable bands;
    ModeTable modes;
    SetDefaultBands(bands);
    SetDefaultModes(modes);
    BuildBandNameList(bands, names);
    BuildModeNameList(modes, names);
  }
  void Start(std::string filter, std::string awardName) {
    // The strings are captured by value, so the command does not depend on the arguments of Start.
    s.Start([this, filter, awardName] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      AwardCommand(StatsContext{app, summary, names, nullptr}, filter, awardName);
    });
  }
  // Row and column count from the window's frame corner: Row(4, 2, n) reads screen row 6 from
  // screen column 4.
  std::string Row(int row, int column, std::size_t length) {
    return s.RowBytes(kDesktopTop + kTop + row)
        .substr(static_cast<std::size_t>(kLeft + column), length);
  }
};

// A page holds twelve countries in rows 4 to 15. With thirteen, the next page starts at 2 so that
// it stays full, and one more step returns to 1.
TEST(AwardListWindowTest, PagesTheListAndReturnsToTheSelector) {
  AwardRun run;
  // Thirteen countries in Europe, the first worked on 20 m and confirmed on
  // 40 m; one in Africa that the Europe list leaves out.
  for (int i = 1; i <= 13; ++i) {
    CountTable& t = run.summary.FindOrAddCountryCounts("Country " + std::to_string(i), "EU").counts;
    t.At(1, 5) = {1, 0};
    if (i == 1) t.At(2, 3) = {1, 1};
  }
  run.summary.FindOrAddCountryCounts("Kenya", "AF").counts.At(1, 1) = {1, 1};
  run.Start("EU", "Europe");
  TestSession& s = run.s;
  ASSERT_TRUE(s.Shows("Worked All Europe"));
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("Europe Country List - Mode Mix   WKD - 13   CFM - 1"));
  EXPECT_EQ(run.Row(2, 2, 25), "No: Country        160  8");
  EXPECT_EQ(run.Row(4, 2, 30), "1   Country 1        -   -   C");
  // Band marks stand four columns apart from column 23, so band 5 is at 23 + 4 * 4 = 39.
  EXPECT_EQ(run.Row(4, 39, 1), "W");
  EXPECT_EQ(run.Row(15, 2, 10), "12  Countr");
  s.Press(AltKey('n'));
  EXPECT_EQ(run.Row(4, 2, 14), "2   Country 2 ");
  EXPECT_EQ(run.Row(15, 2, 14), "13  Country 13");
  s.Press(AltKey('t'));  // Print shows the same page again
  EXPECT_EQ(run.Row(4, 2, 14), "2   Country 2 ");
  s.Press(AltKey('n'));
  EXPECT_EQ(run.Row(4, 2, 14), "1   Country 1 ");
  s.Press(KeyCode::Esc);
  ASSERT_TRUE(s.Shows("Worked All Europe"));
  EXPECT_FALSE(s.Finished());
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
}

TEST(AwardListWindowTest, ShortListLeavesTheRowsBelowEmpty) {
  AwardRun run;
  run.summary.FindOrAddCountryCounts("Kenya", "AF").counts.At(1, 1) = {1, 1};
  // The DX filter takes Kenya although its continent code is AF.
  run.Start("DX", "Countries (DXCC)");
  run.s.Press(KeyCode::Enter);
  ASSERT_TRUE(run.s.Shows("Countries (DXCC) Country List - Mode Mix   WKD - 1   CFM - 1"));
  EXPECT_EQ(run.Row(4, 2, 10), "1   Kenya ");
  EXPECT_EQ(run.Row(5, 1, 73), std::string(73, ' '));
  // A list that fits one page stays where it is.
  run.s.Press(AltKey('n'));
  EXPECT_EQ(run.Row(4, 2, 10), "1   Kenya ");
}

// The warning has two ways out: Enter leads back to the selector, Esc ends the whole command.
TEST(AwardListWindowTest, NoQualifyingCountryWarnsAndEscEnds) {
  AwardRun run;
  run.summary.FindOrAddCountryCounts("Kenya", "AF").counts.At(1, 1) = {1, 1};
  run.Start("EU", "Europe");
  TestSession& s = run.s;
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("Country Not Found"));
  s.Press(KeyCode::Enter);  // OK goes back to the selector
  ASSERT_TRUE(s.Shows("Worked All Europe"));
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("Country Not Found"));
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
}

}  // namespace
}  // namespace kelvo::stats_views

/*
 * Runs the statistics commands from selector to window, steps and prints them, and compares the
 * screen text cell by cell. CommandRun holds the session, the summary and a RecordingReports that
 * stands in for the printer. A test fills the summary, calls Start, accepts the selectors and then
 * reads the window through WindowText. The last test opens the selection dialogs by themselves and
 * looks at the values they return.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/views/select_dialogs.h"
#include "stats/views/stats_commands.h"
#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::stats_views {
namespace {

using test::TestSession;

// Desktop row d is screen row d + 1.
constexpr int kDesktopTop = 1;

// Window text from column `column` (counted from the window's frame corner),
// with '|' standing for the bar character.
std::string WindowText(TestSession& s, int left, int row, int column, std::size_t length) {
  std::string text =
      s.RowBytes(kDesktopTop + row).substr(static_cast<std::size_t>(left + column), length);
  // The cast matters: as a signed char the bar byte would be negative and never equal 0xB3.
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) == 0xB3) ch = '|';
  return text;
}

// Turns each print request into a short line with the report's name and the figures that identify
// it. Tests compare the whole vector, so a missing, repeated or wrong report fails alike.
struct RecordingReports : StatsReports {
  std::vector<std::string> printed;
  void ZoneCqReport(const stats::ZoneFigures& f) override {
    printed.push_back("CQ " + std::to_string(f.totalWorked));
  }
  void ZoneItuReport(const stats::ZoneFigures& f, int page) override {
    printed.push_back("ITU " + std::to_string(f.totalWorked) + " page " + std::to_string(page));
  }
  void LogSummaryReport(const stats::LogSummaryFigures& f) override {
    printed.push_back("LOG " + std::to_string(f.mode));
  }
  void BandSummaryReport(const stats::TotalsFigures& f) override {
    printed.push_back("BAND " + std::to_string(f.selection));
  }
  void ModeSummaryReport(const stats::TotalsFigures& f) override {
    printed.push_back("MODE " + std::to_string(f.selection));
  }
  void ContinentReport(const stats::ContinentFigures& f) override {
    printed.push_back("CONTINENT " + std::to_string(f.continent) + " " + std::to_string(f.mode));
  }
  void CountryStatsReport(const CountryCounts& c, bool confirmed) override {
    printed.push_back("COUNTRY " + c.name + (confirmed ? " CFM" : " WKD"));
  }
  void StationsListReport(const std::string& text, const stats::StationSlots&) override {
    printed.push_back("STATIONS " + text);
  }
  void AwardListReport(const stats::AwardList& l, const std::string& name, int) override {
    printed.push_back("AWARD " + name + " " + std::to_string(l.lines.size()));
  }
  void StateListReport(const stats::StateMarks&, int mode) override {
    printed.push_back("STATES " + std::to_string(mode));
  }
  void StateRecordsReport(const stats::StateTables&, int mode) override {
    printed.push_back("STATE RECORDS " + std::to_string(mode));
  }
};

// The command reads summary, names and reports through this object, so they are filled before
// Start.
struct CommandRun {
  TestSession s;
  LogSummary summary;
  NameLists names;
  RecordingReports reports;

  CommandRun() {
    BandTable bands;
    ModeTable modes;
    SetDefaultBands(bands);
    SetDefaultModes(modes);
    BuildBandNameList(bands, names);
    BuildModeNameList(modes, names);
  }
  // Overwrites the pair; setting the same mode and band twice keeps the last values.
  void Set(CountTable& t, int mode, int band, int worked, int confirmed) {
    t.At(mode, band) = {worked, confirmed};
  }
  void Start(void (*command)(const StatsContext&)) {
    // Captures this, so the CommandRun has to stay alive and in place while the command runs.
    s.Start([this, command] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      command(StatsContext{app, summary, names, &reports});
    });
  }
  // The selectors' Accept is their default button.
  void Accept() { s.Press(KeyCode::Enter); }
};

// Forty zones stand in four groups of ten over rows 5 to 14. Zone z is in row 5 + (z - 1) % 10, so
// 3 and 33 share row 7, in the first and fourth group. The totals are 7 + 12 = 19 worked and 3
// confirmed, from two zones worked and one confirmed.
TEST(ZoneWindowsTest, ZoneCqShowsFourGroupsOfTenAndTheTotals) {
  CommandRun run;
  run.Set(run.summary.Zones().Cq(3), 1, 1, 7, 3);
  run.Set(run.summary.Zones().Cq(33), 2, 4, 12, 0);
  run.Start(ZoneCqCommand);
  // The two selectors, mode and then band, are accepted as they open, which gives Mix and All.
  run.Accept();
  run.Accept();
  TestSession& s = run.s;
  ASSERT_TRUE(s.Shows("Zone CQ - Mode Mix - Band All - Summary"));
  constexpr int kLeft = 2;
  EXPECT_EQ(WindowText(s, kLeft, 3, 1, 74),
            " Zone   WKD   CFM  Zone   WKD   CFM  Zone   WKD   CFM   Zone   WKD   CFM  ");
  EXPECT_EQ(WindowText(s, kLeft, 5 + 2, 1, 74),
            "   3      7     3 | 13      0     0 | 23      0     0 |  33     12     0  ");
  EXPECT_EQ(WindowText(s, kLeft, 14, 1, 74),
            "  10      0     0 | 20      0     0 | 30      0     0 |  40      0     0  ");
  EXPECT_EQ(WindowText(s, kLeft, 17, 19, 38), "Total QSO's    WKD     19   CFM      3");
  EXPECT_EQ(WindowText(s, kLeft, 18, 19, 38), "Total Zones    WKD      2   CFM      1");
  s.Press(AltKey('t'));  // Print closes the window and ends the command
  EXPECT_TRUE(s.Finished());
  EXPECT_EQ(run.reports.printed, std::vector<std::string>{"CQ 19"});
}

// Ninety zones make three pages of thirty. The totals, 1 + 2 + 3 = 6 worked and 1 + 0 + 3 = 4
// confirmed, cover all three pages, so they must not change with the page shown.
TEST(ZoneWindowsTest, Next30PagesRoundAndKeepsTheTotals) {
  CommandRun run;
  run.Set(run.summary.Zones().Itu(1), 1, 1, 1, 1);
  run.Set(run.summary.Zones().Itu(31), 1, 1, 2, 0);
  run.Set(run.summary.Zones().Itu(90), 6, 13, 3, 3);
  run.Start(ZoneItuCommand);
  run.Accept();
  run.Accept();
  TestSession& s = run.s;
  constexpr int kLeft = 7;
  ASSERT_TRUE(s.Shows("Zone ITU - Mode Mix - Band All - Summary"));
  // Read once on the first page and compared again on each later one.
  const std::string totals = WindowText(s, kLeft, 17, 14, 38);
  const std::string zones = WindowText(s, kLeft, 18, 14, 38);
  EXPECT_EQ(totals, "Total QSO's    WKD      6   CFM      4");
  EXPECT_EQ(zones, "Total Zones    WKD      3   CFM      2");
  const char* firstRows[] = {
      "   1       1      1 |   11       0      0 |   21       0      0 ",
      "  31       2      0 |   41       0      0 |   51       0      0 ",
      "  61       0      0 |   71       0      0 |   81       0      0 ",
      "   1       1      1 |   11       0      0 |   21       0      0 ",
  };
  // Four rounds show pages 0, 1, 2 and 0 again. The key at the end of each round is pressed four
  // times in all, which leaves page 1 open for the print check below.
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(WindowText(s, kLeft, 5, 1, 64), firstRows[page]);
    EXPECT_EQ(WindowText(s, kLeft, 17, 14, 38), totals);
    EXPECT_EQ(WindowText(s, kLeft, 18, 14, 38), zones);
    // The first group of this page starts at zone 61 in row 5, so row 14 holds 61 + 9 = 70.
    if (page == 2) {
      EXPECT_EQ(WindowText(s, kLeft, 14, 1, 4), "  70");
    }
    s.Press(AltKey('n'));
  }
  // Print reopens the same page (zones 31..60 after the last Next 30).
  s.Press(AltKey('t'));
  EXPECT_FALSE(s.Finished());
  EXPECT_EQ(WindowText(s, kLeft, 5, 1, 4), "  31");
  // The page number passed to the report counts from 0, so page 1 is the second one.
  EXPECT_EQ(run.reports.printed, std::vector<std::string>{"ITU 6 page 1"});
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
}

// The mode is accepted first. Esc at the band then ends the whole command instead of going back to
// the mode selector.
TEST(ZoneWindowsTest, CancellingTheBandSelectorOpensNoWindow) {
  CommandRun run;
  run.Start(ZoneCqCommand);
  ASSERT_TRUE(run.s.Shows("Mode Select"));
  run.Accept();
  ASSERT_TRUE(run.s.Shows("Band Select"));
  run.s.Press(KeyCode::Esc);
  EXPECT_TRUE(run.s.Finished());
  EXPECT_FALSE(run.s.Shows("Summary"));
}

// On 20 m Mix adds 2 + 1 + 1 + 3 = 7 contacts from three countries. Atlantis has no continent
// code, so the continents stay at 2. Band b stands in row b + 4: band 1 in row 5, band 5 in row 9
// and band 13 in row 17.
TEST(LogSummaryWindowTest, ShowsEveryBandAndStepsTheModeRound) {
  CommandRun run;
  CountTable& kenya = run.summary.FindOrAddCountryCounts("Kenya", "AF").counts;
  run.Set(kenya, 1, 5, 2, 1);
  run.Set(kenya, 3, 5, 1, 0);
  run.Set(run.summary.FindOrAddCountryCounts("Germany", "EU").counts, 2, 5, 1, 1);
  run.Set(run.summary.FindOrAddCountryCounts("Atlantis", "").counts, 1, 5, 3, 0);
  run.Set(run.summary.Zones().Cq(5), 1, 5, 1, 0);
  run.Set(run.summary.Zones().Cq(14), 2, 5, 1, 1);
  run.Set(run.summary.Zones().Itu(90), 1, 5, 1, 1);
  run.Start(LogSummaryCommand);
  TestSession& s = run.s;
  ASSERT_TRUE(s.Shows("DXCC"));
  run.Accept();
  ASSERT_TRUE(s.Shows("Log Summary - Mode Mix"));
  constexpr int kLeft = 2;
  EXPECT_EQ(WindowText(s, kLeft, 2, 1, 67),
            "        Countries    Zone CQ    Zone ITU    Continent         QSO's");
  EXPECT_EQ(WindowText(s, kLeft, 5, 1, 73),
            " 160  |   0 |   0 |   0 |   0 |   0 |   0 |   0 |   0 |        0|       0");
  EXPECT_EQ(WindowText(s, kLeft, 9, 1, 73),
            "  20  |   3 |   2 |   2 |   1 |   1 |   1 |   2 |   2 |        7|       2");
  EXPECT_EQ(WindowText(s, kLeft, 17, 1, 4), " SBM");
  EXPECT_EQ(WindowText(s, kLeft, 19, 57, 17), "       7        2");

  // Starting from Mix, seven steps go through the six modes and end at Mix again.
  const char* titles[] = {"SSB", "CW", "RTTY", "PCK", "AM", "FM", "Mix"};
  for (const char* mode : titles) {
    s.Press(AltKey('n'));
    SCOPED_TRACE(mode);
    // The blank after the name makes sure the title's mode ends there and is not the start of a
    // longer word.
    EXPECT_TRUE(s.Shows(std::string("Log Summary - Mode ") + mode + " "));
  }
  // Print reopens the same mode.
  s.Press(AltKey('t'));
  EXPECT_TRUE(s.Shows("Log Summary - Mode Mix "));
  EXPECT_EQ(WindowText(s, kLeft, 9, 57, 8), "       7");
  EXPECT_EQ(run.reports.printed, std::vector<std::string>{"LOG 7"});
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
}

// Band 5 gets Kenya's 2 and Japan's 3, so 5 contacts; the total is 2 + 7 + 3 + 2 = 14. By mode,
// SSB has 2 + 7 = 9. Both windows list item i in row i + 3, so band 5 is in row 8 and mode 4 in
// row 7.
TEST(TotalsWindowsTest, RowsTotalsAndStepping) {
  struct Case {
    const char* what;
    void (*command)(const StatsContext&);
    // The mode window has fewer rows and sits lower, so the rows below are counted from its own
    // frame.
    int top;  // desktop row of the frame
    const char* firstTitle;
    std::vector<std::pair<int, std::string>> rows;  // window row, columns 1..48
    const char* steppedTitle;                       // after the third button
    const char* printed;
  } cases[] = {
      {"band totals",
       BandSummaryCommand,
       0,
       "Total QSO(s) WKD/CFM - Mode Mix",
       {{2, "       Band           WKD           CFM         "},
        {8, "         20             5             1         "},
        {9, "         17             0             0         "},
        {18, "      Total            14             3         "}},
       "Total QSO(s) WKD/CFM - Mode SSB ",
       "BAND 1"},
      {"mode totals",
       ModeSummaryCommand,
       3,
       "Total QSO(s) WKD/CFM - Band All",
       {{2, "       Mode           WKD           CFM         "},
        {4, "        SSB             9             3         "},
        {7, "        PCK             0             0         "},
        {11, "      Total            14             3         "}},
       "Total QSO(s) WKD/CFM - Band 160 ",
       "MODE 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own run, so the list of printed reports starts empty.
    CommandRun run;
    CountTable& kenya = run.summary.FindOrAddCountryCounts("Kenya", "AF").counts;
    run.Set(kenya, 1, 5, 2, 1);
    run.Set(kenya, 1, 1, 7, 2);
    run.Set(run.summary.FindOrAddCountryCounts("Japan", "AS").counts, 2, 5, 3, 0);
    run.Set(run.summary.FindOrAddCountryCounts("Japan", "AS").counts, 5, 13, 2, 0);
    run.Start(c.command);
    TestSession& s = run.s;
    run.Accept();
    ASSERT_TRUE(s.Shows(c.firstTitle));
    for (const auto& [row, text] : c.rows) EXPECT_EQ(WindowText(s, 15, c.top + row, 1, 48), text);
    s.Press(AltKey('n'));
    EXPECT_TRUE(s.Shows(c.steppedTitle));
    s.Press(AltKey('t'));
    EXPECT_TRUE(s.Shows(c.steppedTitle));
    // Stepping on from Mix or All arrives at selection 1, and the report must get that one, not
    // the selection first opened.
    EXPECT_EQ(run.reports.printed, std::vector<std::string>{c.printed});
    s.Press(KeyCode::Esc);
    EXPECT_TRUE(s.Finished());
  }
}

// An active station's figures: 321 countries and a million contacts on one
// band, 70,000 contacts in one zone. Each shows whole, in the columns it
// always had.
TEST(StatsWindowsTest, FiguresBeyondSixteenBitsShowWhole) {
  // One piece of expected screen text; its own length decides how many columns are compared.
  struct Text {
    int left, row, column;  // the window's left edge, its row, the column
    std::string text;
  };
  struct Case {
    const char* what;
    void (*command)(const StatsContext&);
    // Number of selectors to accept before the window opens: one for the log summary and band
    // totals, two for the zone window.
    int selectors;
    const char* title;
    std::vector<Text> texts;
  } cases[] = {
      {"log summary",
       LogSummaryCommand,
       1,
       "Log Summary - Mode Mix",
       {{2, 9, 1, "  20  | 321 |   0 |   1 |   1 |   0 |   0 |   1 |   0 |  1000320|       0"},
        {2, 19, 57, " 1000320        0"}}},
      {"band totals",
       BandSummaryCommand,
       1,
       "Total QSO(s) WKD/CFM - Mode Mix",
       {{15, 8, 1, "         20       1000320             0         "},
        {15, 18, 1, "      Total       1000320             0         "}}},
      {"zone CQ",
       ZoneCqCommand,
       2,
       "Zone CQ - Mode Mix - Band All",
       {{2, 8, 20, " 14  70000 65536"}, {2, 17, 19, "Total QSO's    WKD  70000   CFM  65536"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRun run;
    // 320 countries with one contact each plus Big Land's million make 321 countries and 1000320
    // contacts, all on band 5 in mode 1.
    for (int i = 1; i <= 320; ++i)
      run.Set(run.summary.FindOrAddCountryCounts("Land " + std::to_string(i), "EU").counts, 1, 5, 1,
              0);
    run.Set(run.summary.FindOrAddCountryCounts("Big Land", "EU").counts, 1, 5, 1000000, 0);
    // 65536 is the smallest count that 16 bits would turn into 0, so a cut value could not pass
    // for a confirmed zone.
    run.Set(run.summary.Zones().Cq(14), 1, 5, 70000, 65536);
    run.Start(c.command);
    for (int i = 0; i < c.selectors; ++i) run.Accept();
    ASSERT_TRUE(run.s.Shows(c.title));
    for (const Text& t : c.texts)
      EXPECT_EQ(WindowText(run.s, t.left, t.row, t.column, t.text.size()), t.text);
    run.s.Press(KeyCode::Esc);
  }
}

// Each dialog is opened twice. In the first a cursor key moves off the preselected item, for
// example from 14 to 13 for the band; the second is accepted untouched and must return the
// preselected value, so the earlier choice is not remembered.
TEST(SelectDialogsTest, PreselectTheSameItemEveryTime) {
  struct Case {
    const char* what;
    KeyCode move;
    int moved, preselected;
  } cases[] = {
      {"mode", KeyCode::Up, 6, 7},
      {"band", KeyCode::Up, 13, 14},
      {"continent", KeyCode::Down, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSession s;
    NameLists names;
    BandTable bands;
    ModeTable modes;
    SetDefaultBands(bands);
    SetDefaultModes(modes);
    BuildBandNameList(bands, names);
    BuildModeNameList(modes, names);
    std::vector<Selection> results;
    // A string is used because == on the plain character pointers would compare addresses, not
    // text.
    const std::string which = c.what;
    s.Start([&] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      for (int i = 0; i < 2; ++i) {
        if (which == "mode")
          results.push_back(ModeSelectDialog(app, "Zone CQ", names));
        else if (which == "band")
          results.push_back(BandSelectDialog(app, "Zone CQ", names));
        else
          results.push_back(ContinentSelectDialog(app, "Continent Summary"));
      }
    });
    // Moves in the first dialog only; the two Enter keys then close one dialog each.
    s.Press(c.move);
    s.Press(KeyCode::Enter);
    s.Press(KeyCode::Enter);
    // The results are read after the callback has ended, and the size check keeps the indexing
    // below in range.
    ASSERT_TRUE(s.Finished());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].command, tui::cmOK);
    EXPECT_EQ(results[0].value, c.moved);
    EXPECT_EQ(results[1].value, c.preselected);
  }
}

}  // namespace
}  // namespace kelvo::stats_views

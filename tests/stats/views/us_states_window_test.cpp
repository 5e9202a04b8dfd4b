/*
 * Drives the worked-all-states command with scripted key presses and checks what the screen shows.
 * A run object holds the session, the state tables and a report sink that records calls. The
 * analysis callback hands out those tables instead of counting a logbook, so a test fills them
 * first and then starts the session. The keys then lead from the question to the selector and on
 * to the list or the message, until the session has finished.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/views/us_states_command.h"
#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::stats_views {
namespace {

using test::TestSession;

constexpr int kDesktopTop = 1;
constexpr int kLeft = 3;
constexpr int kTop = 2;  // the window's frame row on the desktop

// Records which state report the print dialog chose.
struct StateReports : StatsReports {
  std::vector<std::string> printed;
  void ZoneCqReport(const stats::ZoneFigures&) override {}
  void ZoneItuReport(const stats::ZoneFigures&, int) override {}
  void LogSummaryReport(const stats::LogSummaryFigures&) override {}
  void BandSummaryReport(const stats::TotalsFigures&) override {}
  void ModeSummaryReport(const stats::TotalsFigures&) override {}
  void ContinentReport(const stats::ContinentFigures&) override {}
  void CountryStatsReport(const CountryCounts&, bool) override {}
  void StationsListReport(const std::string&, const stats::StationSlots&) override {}
  void AwardListReport(const stats::AwardList&, const std::string&, int) override {}
  void StateListReport(const stats::StateMarks& m, int mode) override {
    // Keeps one figure from the tables beside the mode, so a wrong table shows as well as a wrong
    // mode: two worked states in mode 7 give "list 7 2".
    printed.push_back("list " + std::to_string(mode) + " " + std::to_string(m.statesWorked));
  }
  void StateRecordsReport(const stats::StateTables& t, int mode) override {
    printed.push_back("records " + std::to_string(mode) + " " +
                      std::to_string(t.At(1, 1, 1).confirmingContact));
  }
};

struct StatesRun {
  TestSession s;
  StateReports reports;
  NameLists names;
  stats::StateTables tables;
  int analyzed = 0;

  StatesRun() {
    BandTable bands;
    ModeTable modes;
    SetDefaultBands(bands);
    SetDefaultModes(modes);
    BuildBandNameList(bands, names);
    BuildModeNameList(modes, names);
  }
  void Start() {
    // The lambda captures this, so the run must stay alive and in place while the session uses it.
    s.Start([this] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      ui::WaitWindowSlot wait(app);
      WorkedAllStatesCommand(UsStatesContext{app, wait, names,
                                             [this] {
                                               // Counts the calls, so a test can tell one analysis
                                               // from none or several. The lambda returns a copy of
                                               // the tables as they stand at that moment.
                                               ++analyzed;
                                               return tables;
                                             },
                                             &reports});
    });
  }
  // Row and column count from the window's frame: row 4, column 1 reads screen row 1 + 2 + 4 = 7
  // from byte 3 + 1 = 4. A screen row shorter than that start makes substr throw.
  std::string Row(int row, int column, std::size_t length) {
    return s.RowBytes(kDesktopTop + kTop + row)
        .substr(static_cast<std::size_t>(kLeft + column), length);
  }
};

TEST(UsStateListWindowTest, ListsTenStatesAPageAndPagesRound) {
  StatesRun run;
  run.tables.At(1, 1, 1) = {1, 1, 4};  // ALABAMA confirmed on 160 SSB
  // The middle index is the mode and the last the band, so this mark appears as W in the third
  // band column.
  run.tables.At(12, 2, 3).worked = 1;  // IDAHO worked on 40 CW
  run.Start();
  TestSession& s = run.s;
  ASSERT_TRUE(s.Shows("Analyze Log?"));
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("WKd All States"));
  EXPECT_EQ(run.analyzed, 1);
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("US State List - Mode Mix  WKD - 2  CFM - 1"));
  EXPECT_EQ(run.Row(2, 1, 24), " No State         160  8");
  EXPECT_EQ(run.Row(4, 1, 25), " 1  ALABAMA         C   -");
  // States begin on row 4, so the tenth is on row 4 + 9 = 13.
  EXPECT_EQ(run.Row(13, 1, 14), " 10 GEORGIA   ");
  // The fifth press leaves the page starting at 41 and wraps to state 1.
  const char* firstStates[] = {" 11 HAWAII", " 21 MASSAC", " 31 NEW ME", " 41 SOUTH ",
                               " 1  ALABAM"};
  for (const char* expected : firstStates) {
    s.Press(AltKey('n'));
    EXPECT_EQ(run.Row(4, 1, 10), expected);
  }
  s.Press(AltKey('n'));
  EXPECT_EQ(run.Row(5, 1, 29), " 12 IDAHO           -   -   W");
  // Print asks which report; either way the window then moves on by ten.
  s.Press(AltKey('t'));
  ASSERT_TRUE(s.Shows("WAS Print - Mode Mix"));
  EXPECT_TRUE(s.Shows("US States List Window"));
  EXPECT_TRUE(s.Shows("CFM U.S. State  Records"));
  s.Press(KeyCode::Esc);
  EXPECT_EQ(run.Row(4, 1, 10), " 21 MASSAC");
  s.Press(AltKey('t'));
  s.Press(KeyCode::Enter);  // the state list, preselected
  EXPECT_EQ(run.Row(4, 1, 10), " 31 NEW ME");
  s.Press(AltKey('t'));
  s.Press(KeyCode::Down);
  s.Press(KeyCode::Enter);
  // Three dialogs but two entries: the one left with Esc reported nothing.
  EXPECT_EQ(run.reports.printed, (std::vector<std::string>{"list 7 2", "records 7 4"}));
  s.Press(KeyCode::Esc);
  ASSERT_TRUE(s.Shows("WKd All States"));
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
  // Paging, printing and returning to the selector all reuse the first analysis.
  EXPECT_EQ(run.analyzed, 1);
}

TEST(UsStateListWindowTest, NoStateFoundAndEscOnTheQuestionAnalyzesNothing) {
  StatesRun run;
  run.Start();
  TestSession& s = run.s;
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("WKd All States"));
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("No State Found"));
  s.Press(KeyCode::Enter);  // OK goes back to the selector
  ASSERT_TRUE(s.Shows("WKd All States"));
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("No State Found"));
  // Esc on the message ends the whole command, where Enter led back to the selector.
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());

  StatesRun cancelled;
  cancelled.Start();
  ASSERT_TRUE(cancelled.s.Shows("Analyze Log?"));
  cancelled.s.Press(KeyCode::Esc);
  EXPECT_TRUE(cancelled.s.Finished());
  EXPECT_EQ(cancelled.analyzed, 0);
}

}  // namespace
}  // namespace kelvo::stats_views

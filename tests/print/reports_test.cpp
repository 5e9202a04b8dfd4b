/*
 * Checks the text of the statistics reports line by line, then how reports are laid on pages. Most
 * tests fill a figures structure by hand, pass it with the heading data to a report function and
 * compare the returned lines, so no printer is involved. PrintReport and PrintListReport are the
 * two that go through a job, and their output is read back from the file. The state records also
 * read the logbook, since their tables hold only record numbers.
 */
#include "print/reports.h"

#include <gtest/gtest.h>

#include "print/list_reports.h"
#include "tests/print/print_fixture.h"

namespace kelvo::print {
namespace {

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A line of `length` blanks with each text written over it from its column
// (1-based): the oracle for rows whose texts do not reach the next column.
std::string Placed(std::size_t length, std::initializer_list<std::pair<int, std::string>> texts) {
  // A text that runs past the given length makes the line longer, and a column more than one past
  // its end throws. A length in a test therefore has to be the full length of the expected row,
  // trailing blanks included.
  std::string line(length, ' ');
  for (const auto& [column, text] : texts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

// Supplies the same call, file name and date to each report. The date is a fixed text, so the "As
// of" lines do not depend on the day the tests run. The names are the fixture's, built from the
// default band and mode tables.
struct ReportRun : PrintFixture {
  ReportHeading Heading() const {
    return ReportHeading{names, "W1XYZ", "TEST.KLV", "March 2, 2026"};
  }
};

void ExpectLines(const ReportLines& actual,
                 const std::vector<std::pair<std::size_t, std::string>>& expected,
                 std::size_t count, const char* report) {
  // The count is checked first because the loop indexes without a bounds check. Lines are numbered
  // from 1 as on paper, and lines that are not listed are not compared. ASSERT leaves only this
  // function, so the calling test goes on.
  ASSERT_EQ(actual.size(), count) << report;
  for (const auto& [line, text] : expected)
    EXPECT_EQ(actual[line - 1], text) << report << " line " << line;
}

TEST(ReportsTest, ZoneCq) {
  ReportRun r;
  stats::ZoneFigures f;
  f.worked[2] = 12345;
  f.confirmed[2] = 7;
  f.worked[12] = 2;
  f.confirmed[12] = 1;
  // The totals are fields of their own, set here to match the zones: 12345 + 2 and 7 + 1. Mode and
  // band are left at their initial values, which print as "Mix" and "All".
  f.totalWorked = 12347;
  f.totalConfirmed = 8;
  f.zonesWorked = 2;
  f.zonesConfirmed = 2;
  ExpectLines(
      ZoneCqReportLines(f, r.Heading()),
      {{1, "Zone CQ Summary of W1XYZ" + Sp(28) + "Log File - TEST.KLV" + Sp(5)},
       {2, ""},
       {3, "Mode Mix   Band All" + Sp(33) + "As of - March 2, 2026"},
       {4, ""},
       {5, std::string(80, '-')},
       {6, "Zone  WKD    CFM    Zone  WKD    CFM    Zone  WKD    CFM    Zone  WKD    CFM    "},
       {7, std::string(80, '-')},
       {8, Placed(89, {{1, "1"},
                       {7, "0"},
                       {14, "0"},
                       {21, "11"},
                       {27, "0"},
                       {34, "0"},
                       {41, "21"},
                       {47, "0"},
                       {54, "0"},
                       {61, "31"},
                       {67, "0"},
                       {74, "0"}})},
       {10, Placed(93, {{1, "3"},
                        {7, "12345"},
                        {14, "7"},
                        {21, "13"},
                        {27, "2"},
                        {34, "1"},
                        {41, "23"},
                        {47, "0"},
                        {54, "0"},
                        {61, "33"},
                        {67, "0"},
                        {74, "0"}})},
       {17, Placed(90, {{1, "10"},
                        {7, "0"},
                        {14, "0"},
                        {21, "20"},
                        {27, "0"},
                        {34, "0"},
                        {41, "30"},
                        {47, "0"},
                        {54, "0"},
                        {61, "40"},
                        {67, "0"},
                        {74, "0"}})},
       {18, std::string(82, '-')},
       {19, ""},
       {20, ""},
       {21, "                    Total QSO's  WKD 12347  CFM 8"},
       {22, "                    Total Zones  WKD 2  CFM 2"}},
      22, "zone CQ");
}

TEST(ReportsTest, ZoneItuOfThirdPageListsZones61To90) {
  ReportRun r;
  stats::ZoneFigures f;
  f.kind = stats::ZoneKind::Itu;
  f.mode = 1;
  f.band = 5;
  // Index 60 is zone 61. A page holds 30 zones in three columns of ten, and pages count from 0, so
  // page 2 starts at 2 * 30 + 1 = 61 and this figure opens its first row. Mode 1 and band 5 count
  // from 1 and print as SSB and 20.
  f.worked[60] = 4;
  f.totalWorked = 4;
  f.zonesWorked = 1;
  const std::string rule =
      "     ---------------------------------------------------------------------";
  ExpectLines(ZoneItuReportLines(f, 2, r.Heading()),
              {{1, Sp(5) + "Zone ITU Summary of W1XYZ" + Sp(16) + "Log File - TEST.KLV" + Sp(12)},
               {3, Sp(5) + "Mode SSB   Band 20" + Sp(23) + "As of - March 2, 2026" + Sp(5)},
               {5, rule},
               {6, "     Zone   WKD     CFM     Zone   WKD     CFM     Zone   WKD     CFM   "},
               {7, rule},
               {8, Placed(86, {{6, "61"},
                               {13, "4"},
                               {21, "0"},
                               {29, "71"},
                               {36, "0"},
                               {44, "0"},
                               {52, "81"},
                               {59, "0"},
                               {67, "0"}})},
               {17, Placed(86, {{6, "70"},
                                {13, "0"},
                                {21, "0"},
                                {29, "80"},
                                {36, "0"},
                                {44, "0"},
                                {52, "90"},
                                {59, "0"},
                                {67, "0"}})},
               {18, rule},
               {21, "                      Total QSO's  WKD 4  CFM 0"},
               {22, "                      Total Zones  WKD 1  CFM 0"},
               {23, ""}},
              23, "zone ITU");
}

stats::LogSummaryFigures SomeLogSummary() {
  stats::LogSummaryFigures f;
  f.mode = 2;
  // Index 4 is the fifth band, 20 m. The ten figures are worked and confirmed pairs in the order
  // of the printed columns: country 3 and 1, CQ zone 2 and 1, ITU zone 2 and 1, continent 1 and 1,
  // contacts 7 and 2.
  f.bands[4] = {3, 1, 2, 1, 2, 1, 1, 1, 7, 2};
  f.totalWorked = 7;
  f.totalConfirmed = 2;
  return f;
}

TEST(ReportsTest, LogSummary) {
  ReportRun r;
  ExpectLines(LogSummaryReportLines(SomeLogSummary(), r.Heading()),
              {{1, "Log Summary of W1XYZ" + Sp(24) + "Log File - TEST.KLV" + Sp(9)},
               {3, "Mode Selected - CW" + Sp(26) + "As of -  March 2, 2026" + Sp(7)},
               {4, ""},
               {5, ""},
               {6, std::string(74, '-')},
               {7, "       Country      Zone CQ    Zone ITU    Continent       QSO's"},
               {8, "Band  WKD    CFM   WKD   CFM   WKD   CFM   WKD   CFM   WKD       CFM "},
               {9, std::string(74, '-')},
               {10, Placed(74, {{1, "160"},
                                {7, "0"},
                                {14, "0"},
                                {20, "0"},
                                {26, "0"},
                                {32, "0"},
                                {38, "0"},
                                {44, "0"},
                                {50, "0"},
                                {56, "0"},
                                {66, "0"}})},
               {14, Placed(73, {{1, "20"},
                                {7, "3"},
                                {14, "1"},
                                {20, "2"},
                                {26, "1"},
                                {32, "2"},
                                {38, "1"},
                                {44, "1"},
                                {50, "1"},
                                {56, "7"},
                                {66, "2"}})},
               {23, std::string(75, '-')},
               {24, Placed(69, {{45, "Total"}, {56, "7"}, {66, "2"}})}},
              24, "log summary");
}

TEST(ReportsTest, ModeAndBandSummaries) {
  ReportRun r;
  stats::TotalsFigures modes;
  // In a mode summary the selection is a band, and 14, one past the 13 bands, prints as "All". In
  // the band summary below it is a mode, and 7, one past the six modes, prints as "Mix".
  modes.selection = 14;
  modes.rowCount = 6;
  modes.worked[0] = 5;
  modes.confirmed[0] = 2;
  modes.totalWorked = 5;
  modes.totalConfirmed = 2;
  const std::string rule = "                    ----------------------------";
  ExpectLines(ModeSummaryReportLines(modes, r.Heading()),
              {{1, "                    Mode Summary of W1XYZ"},
               {2, "                    Log File - TEST.KLV"},
               {3, ""},
               {4, "                         Band selected All"},
               {5, "                         As of - March 2, 2026"},
               {6, ""},
               {7, ""},
               {8, "                    Mode      WKD      CFM"},
               {9, rule},
               {10, Placed(79, {{21, "SSB"}, {31, "5"}, {40, "2"}})},
               {11, Placed(78, {{21, "CW"}, {31, "0"}, {40, "0"}})},
               {16, rule},
               {17, "                    Total QSO WKD 5 CFM 2"}},
              17, "mode summary");
  stats::TotalsFigures bands;
  bands.selection = 7;
  bands.rowCount = 13;
  // Index 12 is the last of the 13 bands, SBM, so a table that stopped a row early would lose this
  // contact.
  bands.worked[12] = 1;
  bands.totalWorked = 1;
  ExpectLines(BandSummaryReportLines(bands, r.Heading()),
              {{1, "                    Band Summary of W1XYZ"},
               {4, "                       Mode Selected Mix"},
               {5, "                       As of - March 2, 2026"},
               {6, ""},
               {7, "                    Band      WKD      CFM"},
               {8, rule},
               {9, Placed(79, {{21, "160"}, {31, "0"}, {40, "0"}})},
               {21, Placed(79, {{21, "SBM"}, {31, "1"}, {40, "0"}})},
               {22, rule},
               {23, "                    Total QSO WKD 1 CFM 0"}},
              23, "band summary");
}

TEST(ReportsTest, Continent) {
  ReportRun r;
  stats::ContinentFigures f;
  f.continent = 4;
  f.bands[4] = {2, 1, 9, 3};
  f.totalWorked = 9;
  f.totalConfirmed = 3;
  const std::string rule = "          ----------------------------------------------";
  ExpectLines(ContinentReportLines(f, r.Heading()),
              {{1, "                  Continent Summary of W1XYZ"},
               {2, "                  Log File - TEST.KLV"},
               {4, "                  Continent EU  --   Mode Mix"},
               {5, "                   As of -  March 2, 2026"},
               {7, "                      Country              QSO's"},
               {8, "          Band     WKD       CFM       WKD       CFM"},
               {9, rule},
               {14, Placed(61, {{11, "20"}, {20, "2"}, {30, "1"}, {40, "9"}, {50, "3"}})},
               {23, rule},
               {24, Placed(50, {{30, "Total"}, {40, "9"}, {50, "3"}})}},
              24, "continent");
}

TEST(ReportsTest, CountryStatisticsOfTheShownKind) {
  ReportRun r;
  CountryCounts canada;
  canada.name = "Canada";
  canada.counts.At(2, 5) = {4, 1};
  for (bool confirmed : {false, true})
    ExpectLines(
        CountryStatsReportLines(canada, confirmed, r.Heading()),
        {{1, Sp(5) + "Country Statistics for Canada - " + (confirmed ? "CFM" : "WKD") + Sp(28)},
         {2, ""},
         {3, Sp(5) + "Log File - TEST.KLV" + Sp(18) + " As of - March 2, 2026" + Sp(10)},
         {5, Placed(82, {{6, "Band"},
                         {15, "SSB"},
                         {25, "CW"},
                         {35, "RTTY"},
                         {45, "PCK"},
                         {55, "AM"},
                         {65, "FM"}})},
         {6, "     -----------------------------------------------------------------"},
         {11, Placed(67, {{6, "20"},
                          {15, "0"},
                          {25, confirmed ? "1" : "4"},
                          {35, "0"},
                          {45, "0"},
                          {55, "0"},
                          {65, "0"}})}},
        19, "country statistics");
}

TEST(ReportsTest, StationsListFillsTheLeftColumnThenTheRight) {
  ReportRun r;
  stats::StationSlots slots;
  stats::EmptyStationSlots(slots);
  slots[0] = {12, "K9ABC", "14.200", 'Y'};
  slots[12] = {40, "K9XYZ", "7.010", ' '};
  ExpectLines(StationsListReportLines("K9", slots, r.Heading()),
              {{1, ""},
               {2, Sp(7) + "Stations List for K9" + Sp(15) + "As of - March 2, 2026" + Sp(11)},
               {3, ""},
               {4, Placed(97, {{7, "Rec No"},
                               {15, "CFM"},
                               {19, "Call"},
                               {29, "Freq"},
                               {37, "|"},
                               {41, "Rec No"},
                               {49, "CFM"},
                               {53, "Call"},
                               {63, "Freq"}})},
               {5, "      --------------------------------------------------------------"},
               {6, Placed(87, {{7, "12"},
                               {16, "Y"},
                               {19, "K9ABC"},
                               {29, "14.200"},
                               {37, "|"},
                               {41, "40"},
                               {53, "K9XYZ"},
                               {63, "7.010"}})},
               {7, ""},
               {17, ""}},
              17, "stations list");
}

TEST(ReportsTest, GreatCircle) {
  GreatCircleData d;
  // The names carry their padding to ten characters, and the report prints them as they are, which
  // keeps the latitudes of both points in one column. The longitudes have no sign and come out as
  // W, the latitudes as N. The long path bearing is the opposite of the short one, 45 + 180 = 225,
  // but it is passed in as text, not worked out by the report.
  d.Point1Name = "SPRINGFLD ";
  d.Point1Latitude = "39.8";
  d.Point1Longitude = "89.6";
  d.Point2Name = "LONDON    ";
  d.Point2Latitude = "51.5";
  d.Point2Longitude = "0.1";
  d.ShortPathBearing = "45";
  d.LongPathBearing = "225";
  d.Distance = "6481";
  d.DistanceUnitText = "N Mi";
  EXPECT_EQ(GreatCircleReportLines(d),
            (ReportLines{"                     GREAT CIRCLE DISTANCE & BEARINGS", "",
                         "                    From: SPRINGFLD   39.8 N  89.6 W",
                         "                      To: LONDON      51.5 N  0.1 W", "", "",
                         "                    The Short Path Bearing Is: 45 Deg",
                         "                    The Long  Path Bearing Is: 225 Deg", "", "",
                         "                    The Distance is: 6481 N Mi"}));
}

TEST(ReportsTest, AReportIsOnePageAndLinesBeyondThePageAreLost) {
  // The log summary has 24 lines. On a page of 20 the last four, the rule and total among them,
  // are dropped rather than carried to a second page; on a page of 66 the other 42 lines are
  // blank.
  for (std::uint8_t linesPerPage : {20, 66}) {
    ReportRun r;
    r.setup.printer.LinesPerPage = linesPerPage;
    {
      PrintJob job = r.Job();
      EXPECT_EQ(PrintReport(job, LogSummaryReportLines(SomeLogSummary(), r.Heading())),
                PrintResult::GoOn);
    }
    const auto lines = r.PrintedLines();
    ASSERT_EQ(lines.size(), linesPerPage);
    const ReportLines report = LogSummaryReportLines(SomeLogSummary(), r.Heading());
    // The limit is the page length, not the report length, so the blank filling is compared as
    // well. The page length is turned into an int for the message because a uint8_t would be
    // written as a character.
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i], i < report.size() ? report[i] : "")
          << int(linesPerPage) << " line " << i + 1;
  }
}

stats::AwardList SomeAwardList() {
  stats::AwardList list;
  stats::AwardLine canada{"Canada", {}};
  // A mark is needed for each band, since the body prints the characters as they stand. Index 0 is
  // 160 m and index 4 is 20 m; W stands for worked and C for confirmed.
  canada.marks.fill('-');
  canada.marks[0] = 'W';
  canada.marks[4] = 'C';
  stats::AwardLine england{"England", {}};
  england.marks.fill('-');
  england.marks[4] = 'W';
  list.lines = {canada, england};
  // A confirmed country counts as worked too: Canada and England make 2 worked, and only Canada,
  // with a C on 20 m, is confirmed.
  list.worked = 2;
  list.confirmed = 1;
  return list;
}

TEST(ReportsTest, AwardListPagesUnderTheirHeading) {
  ReportRun r;
  const stats::AwardList list = SomeAwardList();
  // Mode 7 prints as "Mix". The heading comes apart from the body because it has to be repeated on
  // each page.
  const ReportLines heading = AwardListHeading(list, "Europe", 7, r.Heading());
  EXPECT_EQ(heading,
            (ReportLines{
                "Europe Cantry List of W1XYZ" + Sp(22) + "Log used - TEST.KLV", "",
                "Mode Mix  No of Cantries WKD - 2 CFM - 1" + Sp(9) + "As of -  March 2, 2026", "",
                "    Country" + Sp(10) + "160 80  40  30  20  17  15  12  10  6   2   SAM SBM",
                std::string(72, '-')}));
  EXPECT_EQ(
      AwardListBody(list),
      (ReportLines{"1   Canada           W   -   -   -   C   -   -   -   -   -   -   -   -",
                   "2   England          -   -   -   -   W   -   -   -   -   -   -   -   -"}));
  // Eight lines take the six of the heading, one country and a blank last line, so two countries
  // need two pages. The row numbers run on: Canada is 1 on the first page and England 2 on the
  // second.
  r.setup.printer.LinesPerPage = 8;
  {
    PrintJob job = r.Job();
    PrintListReport(job, heading, AwardListBody(list));
  }
  ASSERT_EQ(r.PageCount(), 2);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(r.Page(p)[0], heading[0]);
    EXPECT_EQ(r.Page(p)[6].substr(0, 2), p == 0 ? "1 " : "2 ");
    EXPECT_EQ(r.Page(p)[7], "");
  }
}

TEST(ReportsTest, StateListEveryBandShowsItsOwnMark) {
  ReportRun r;
  stats::StateMarks marks;
  for (auto& state : marks.marks) state.fill('-');
  // State index 31 prints as number 32, and band index 2 is the third band, 40 m. The next band,
  // 30 m, gets a different mark, so a report that repeated one mark across the row or moved it by
  // a column would fail.
  marks.marks[31][2] = 'C';  // NEW YORK on band 3
  marks.marks[31][3] = 'W';
  marks.statesWorked = 1;
  marks.statesConfirmed = 1;
  EXPECT_EQ(
      StateListHeading(marks, 7, r.Heading()),
      (ReportLines{"US State List of W1XYZ" + Sp(26) + "Log used - TEST.KLV", "",
                   "Mode Mix  No of States WKD - 1  CFM - 1" + Sp(9) + "As of -  March 2, 2026", "",
                   "   Country" + Sp(10) + "160 80  40  30  20  17  15  12  10  6   2   SAM SBM",
                   std::string(71, '-')}));
  const ReportLines body = StateListBody(marks);
  // States without any contact are listed too, so the body has 50 rows whatever the marks are.
  ASSERT_EQ(body.size(), 50u);
  EXPECT_EQ(body[0], "1  ALABAMA          -   -   -   -   -   -   -   -   -   -   -   -   -");
  EXPECT_EQ(body[31], "32 NEW YORK         -   -   C   W   -   -   -   -   -   -   -   -   -");
}

TEST(ReportsTest, StateRecordsListTheConfirmingContactsModeByMode) {
  ReportRun r;
  r.Store(Contact("K9AAA"));
  r.Store(Contact("K9ABC"));
  EntryForm cw = Contact("W2CW");
  cw.mode = "CW";
  cw.freq = "1.830";
  r.Store(cw);
  stats::StateTables tables;
  // The indexes are state, mode and band, each counted from 1: state 32 is NEW YORK, on SSB and 20
  // m, confirmed by record 2. The entry below is ALABAMA on CW and 160 m, confirmed by record 3.
  // Record 1 is named by no entry and must not be listed.
  tables.At(32, 1, 5).confirmingContact = 2;
  tables.At(1, 2, 1).confirmingContact = 3;
  const PrintSource source{r.log, {}};
  EXPECT_EQ(StateRecordsHeading(7, r.Heading()),
            (ReportLines{"        US Sates Log Records of W1XYZ  Mode Mix",
                         "        Log Used - TEST.KLV    As of - March 2, 2026", "",
                         "QSO     Date     Satation",
                         "No.     mm/dd/yy Call       Time  Mode Freq    State", ""}));
  // The rows go by mode before state, so NEW YORK on SSB comes ahead of ALABAMA on CW although its
  // number is higher. Call, date, time and frequency come from the logbook record, but the state
  // comes from the place in the table: each stored contact says IL.
  EXPECT_EQ(StateRecordsBody(tables, 7, source),
            (ReportLines{"2       03/05/94 K9ABC      12:34 SSB  14.200  NEW YORK",
                         "3       03/05/94 W2CW       12:34 CW   1.830   ALABAMA"}));
  // Mode 2 narrows the list to CW, while 7 above took the entries of both modes.
  EXPECT_EQ(StateRecordsBody(tables, 2, source),
            (ReportLines{"3       03/05/94 W2CW       12:34 CW   1.830   ALABAMA"}));
}

}  // namespace
}  // namespace kelvo::print

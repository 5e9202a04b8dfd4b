/*
 * Lays out one-page reports as text lines on fixed columns, from figures that arrive already
 * counted. A builder starts with its heading lines, then adds rows whose columns match a literal
 * header line, so a position and the header text have to change together. Counts go through
 * FigureText, while band and mode names come from the heading's name lists. The finished lines go
 * to PrintReport, the one function here that touches a PrintJob; the builders can run before a job
 * exists.
 */
#include "print/reports.h"

#include "print/line_text.h"
#include "stats/figure_text.h"
#include "stats/selections.h"

namespace kelvo::print {

namespace {

using stats::FigureText;

std::string Number(int n) { return std::to_string(n); }

// Blanks of `length`, then each text inserted at its position in turn.
struct Insertion {
  long position;
  std::string text;
};
// Positions count from 1, as the header literals show: "Zone" after five blanks is matched by
// position 6. The texts go in one after another, so a position refers to the line as the earlier
// insertions left it. The lists here keep their positions rising, which leaves the columns already
// placed to the left undisturbed.
std::string Built(std::size_t length, std::initializer_list<Insertion> insertions) {
  std::string line = Spaces(length);
  for (const Insertion& i : insertions) InsertAt(line, i.position, i.text);
  return line;
}

std::string Rule(std::size_t length) { return std::string(length, '-'); }

}  // namespace

// Gives 22 lines: seven of heading, ten rows of zones, a rule, two blanks and two totals. The
// totals come last, so a page of 20 lines would lose exactly those two.
ReportLines ZoneCqReportLines(const stats::ZoneFigures& f, const ReportHeading& h) {
  ReportLines lines = {
      Built(33, {{1, "Zone CQ Summary of " + h.ownCall}, {53, "Log File - " + h.logFileName}}),
      "",
      Built(33, {{1, "Mode " + h.names.Mode(f.mode) + "   Band " + h.names.Band(f.band)},
                 {53, "As of - " + h.reportDate}}),
      "",
      Rule(80),
      "Zone  WKD    CFM    Zone  WKD    CFM    Zone  WKD    CFM    Zone  WKD    CFM    ",
      Rule(80)};
  for (int r = 1; r <= 10; ++r) {
    std::string line = Spaces(74);
    for (int c = 0; c < 4; ++c) {
      // Zones run down the columns, not across: row 3 reads 3, 13, 23, 33. For r = 3 and c = 2,
      // zone 23 stands at column 41 with its figures at 47 and 54, which is where the third group
      // of the header line has Zone, WKD and CFM.
      const int z = r + 10 * c;
      InsertAt(line, 20 * c + 1, Number(z));
      InsertAt(line, 20 * c + 7, FigureText(f.Worked(z)));
      InsertAt(line, 20 * c + 14, FigureText(f.Confirmed(z)));
    }
    lines.push_back(line);
  }
  lines.push_back(Rule(82));
  lines.push_back("");
  lines.push_back("");
  lines.push_back("                    Total QSO's  WKD " + FigureText(f.totalWorked) + "  CFM " +
                  FigureText(f.totalConfirmed));
  lines.push_back("                    Total Zones  WKD " + FigureText(f.zonesWorked) + "  CFM " +
                  FigureText(f.zonesConfirmed));
  return lines;
}

// Same plan as the CQ report, but with three wider column groups, because a page covers 30 zones.
// The page number selects the zones to list; the totals are taken from the figures as they stand
// and do not depend on it.
ReportLines ZoneItuReportLines(const stats::ZoneFigures& f, int page, const ReportHeading& h) {
  const std::string rule =
      "     ---------------------------------------------------------------------";
  ReportLines lines = {
      Built(33, {{6, "Zone ITU Summary of " + h.ownCall}, {47, "Log File - " + h.logFileName}}),
      "",
      Built(33, {{6, "Mode " + h.names.Mode(f.mode) + "   Band " + h.names.Band(f.band)},
                 {47, "As of - " + h.reportDate}}),
      "",
      rule,
      "     Zone   WKD     CFM     Zone   WKD     CFM     Zone   WKD     CFM   ",
      rule};
  for (int r = 1; r <= 10; ++r) {
    std::string line = Spaces(74);
    for (int c = 0; c < 3; ++c) {
      // With page = 1, r = 4 and c = 2 this gives zone 54, placed at column 52 with figures at 59
      // and 67. Page 2 ends at zone 90, so the figures must answer for zones 1 to 90.
      const int z = 30 * page + r + 10 * c;
      InsertAt(line, 23 * c + 6, Number(z));
      InsertAt(line, 23 * c + 13, FigureText(f.Worked(z)));
      InsertAt(line, 23 * c + 21, FigureText(f.Confirmed(z)));
    }
    lines.push_back(line);
  }
  lines.push_back(rule);
  lines.push_back("");
  lines.push_back("");
  lines.push_back("                      Total QSO's  WKD " + FigureText(f.totalWorked) + "  CFM " +
                  FigureText(f.totalConfirmed));
  lines.push_back("                      Total Zones  WKD " + FigureText(f.zonesWorked) + "  CFM " +
                  FigureText(f.zonesConfirmed));
  lines.push_back("");
  return lines;
}

// Writes one row for each of the bands 1 to 13, with a worked and a confirmed figure for
// countries, CQ zones, ITU zones, continents and contacts in that order.
ReportLines LogSummaryReportLines(const stats::LogSummaryFigures& f, const ReportHeading& h) {
  ReportLines lines = {
      Built(33, {{1, "Log Summary of " + h.ownCall}, {45, "Log File - " + h.logFileName}}),
      "",
      Built(33, {{1, "Mode Selected - " + h.names.Mode(f.mode)}, {45, "As of -  " + h.reportDate}}),
      "",
      "",
      Rule(74),
      "       Country      Zone CQ    Zone ITU    Continent       QSO's",
      "Band  WKD    CFM   WKD   CFM   WKD   CFM   WKD   CFM   WKD       CFM ",
      Rule(74)};
  for (int b = 1; b <= 13; ++b) {
    const stats::LogSummaryLine& l = f.Band(b);
    // The positions are the starts of WKD and CFM in the second header line; 56 and 66 are the
    // pair under QSO's.
    lines.push_back(Built(61, {{1, h.names.Band(b)},
                               {7, FigureText(l.countriesWorked)},
                               {14, FigureText(l.countriesConfirmed)},
                               {20, FigureText(l.cqWorked)},
                               {26, FigureText(l.cqConfirmed)},
                               {32, FigureText(l.ituWorked)},
                               {38, FigureText(l.ituConfirmed)},
                               {44, FigureText(l.continentsWorked)},
                               {50, FigureText(l.continentsConfirmed)},
                               {56, FigureText(l.contactsWorked)},
                               {66, FigureText(l.contactsConfirmed)}}));
  }
  lines.push_back(Rule(75));
  // Totals are given for contacts alone, so they reuse columns 56 and 66 of the rows above.
  lines.push_back(Built(
      62, {{45, "Total"}, {56, FigureText(f.totalWorked)}, {66, FigureText(f.totalConfirmed)}}));
  return lines;
}

namespace {

// The twin layouts of the mode and band summaries; `rowName(r)` names row r.
template <typename RowName>
ReportLines TotalsReport(const stats::TotalsFigures& f, const ReportHeading& h, bool modeRows,
                         RowName rowName) {
  // The flag decides what the rows are, and the selection is then the other kind: with mode rows
  // f.selection is a band number, with band rows it is a mode number. A flag that disagrees with
  // rowName would look the selection up in the wrong name list.
  const std::string kind = modeRows ? "Mode" : "Band";
  const std::string rule = "                    ----------------------------";
  ReportLines lines = {"                    " + kind + " Summary of " + h.ownCall,
                       "                    Log File - " + h.logFileName, ""};
  if (modeRows) {
    lines.push_back("                         Band selected " + h.names.Band(f.selection));
    lines.push_back("                         As of - " + h.reportDate);
    lines.push_back("");
    // The mode layout has a second blank line here that the band layout lacks, so with equal row
    // counts the mode report is one line longer.
    lines.push_back("");
  } else {
    lines.push_back("                       Mode Selected " + h.names.Mode(f.selection));
    lines.push_back("                       As of - " + h.reportDate);
    lines.push_back("");
  }
  lines.push_back("                    " + kind + "      WKD      CFM");
  lines.push_back(rule);
  // The number of rows comes from the figures, and rowName has to accept each number from 1 to
  // rowCount. With a rowCount of 0 the two rules simply follow each other.
  for (int r = 1; r <= f.rowCount; ++r)
    lines.push_back(Built(
        74, {{21, rowName(r)}, {31, FigureText(f.Worked(r))}, {40, FigureText(f.Confirmed(r))}}));
  lines.push_back(rule);
  lines.push_back("                    Total QSO WKD " + FigureText(f.totalWorked) + " CFM " +
                  FigureText(f.totalConfirmed));
  return lines;
}

}  // namespace

// Rows are modes, so the flag is true and the row names come from the mode list; the band summary
// mirrors this with false and the band list.
ReportLines ModeSummaryReportLines(const stats::TotalsFigures& f, const ReportHeading& h) {
  return TotalsReport(f, h, true, [&](int m) { return h.names.Mode(m); });
}

ReportLines BandSummaryReportLines(const stats::TotalsFigures& f, const ReportHeading& h) {
  return TotalsReport(f, h, false, [&](int b) { return h.names.Band(b); });
}

ReportLines ContinentReportLines(const stats::ContinentFigures& f, const ReportHeading& h) {
  const std::string rule = "          ----------------------------------------------";
  // Continents count from 1 and the code table from 0, so continent 1 takes entry 0. A continent
  // of 0 has no entry and must not be passed in.
  const std::string code(stats::kContinentCodes[static_cast<std::size_t>(f.continent - 1)]);
  ReportLines lines = {
      "                  Continent Summary of " + h.ownCall,
      "                  Log File - " + h.logFileName,
      "",
      "                  Continent " + code + "  --   Mode " + h.names.Mode(f.mode),
      "                   As of -  " + h.reportDate,
      "",
      "                      Country              QSO's",
      "          Band     WKD       CFM       WKD       CFM",
      rule};
  // Columns 20 and 30 hold the country figures, 40 and 50 the contact figures; the total line
  // below fills the last two again.
  for (int b = 1; b <= 13; ++b) {
    const stats::ContinentBand& l = f.Band(b);
    lines.push_back(Built(55, {{11, h.names.Band(b)},
                               {20, FigureText(l.countriesWorked)},
                               {30, FigureText(l.countriesConfirmed)},
                               {40, FigureText(l.contactsWorked)},
                               {50, FigureText(l.contactsConfirmed)}}));
  }
  lines.push_back(rule);
  lines.push_back(Built(
      43, {{30, "Total"}, {40, FigureText(f.totalWorked)}, {50, FigureText(f.totalConfirmed)}}));
  return lines;
}

// Shows either the worked or the confirmed counts, never both: the same flag picks the word in the
// title and the counter read for the cells. Rows are bands 1 to 13, columns are modes 1 to 6.
ReportLines CountryStatsReportLines(const CountryCounts& country, bool confirmed,
                                    const ReportHeading& h) {
  ReportLines lines = {
      Built(33,
            {{6, "Country Statistics for " + country.name + " - " + (confirmed ? "CFM" : "WKD")}}),
      "", Built(33, {{6, "Log File - " + h.logFileName}, {43, " As of - " + h.reportDate}}), ""};
  std::string modes = Spaces(62);
  InsertAt(modes, 6, "Band");
  // The mode names and the figures below them share the formula 10 * m + 5, giving columns 15, 25
  // and on to 65. Changing it in one place alone would put figures under the wrong mode.
  for (int m = 1; m <= 6; ++m) InsertAt(modes, 10 * m + 5, h.names.Mode(m));
  lines.push_back(modes);
  lines.push_back("     -----------------------------------------------------------------");
  for (int b = 1; b <= 13; ++b) {
    std::string line = Spaces(59);
    InsertAt(line, 6, h.names.Band(b));
    for (int m = 1; m <= 6; ++m)
      InsertAt(line, 10 * m + 5, FigureText(stats::CountryCounterFigure(country, confirmed, m, b)));
    lines.push_back(line);
  }
  return lines;
}

// Prints the slots in two halves side by side, reading down the left half first and then down the
// right.
ReportLines StationsListReportLines(const std::string& searchText, const stats::StationSlots& slots,
                                    const ReportHeading& h) {
  ReportLines lines = {
      "", Built(33, {{8, "Stations List for " + searchText}, {43, "As of - " + h.reportDate}}), "",
      Built(62, {{7, "Rec No"},
                 {15, "CFM"},
                 {19, "Call"},
                 {29, "Freq"},
                 {37, "|"},
                 {41, "Rec No"},
                 {49, "CFM"},
                 {53, "Call"},
                 {63, "Freq"}}),
      "      --------------------------------------------------------------"};
  // Row r pairs slot r with slot r + kRows, so an odd slot count would leave the last slot
  // unprinted.
  constexpr std::size_t kRows = stats::kStationSlotCount / 2;
  for (std::size_t r = 0; r < kRows; ++r) {
    const stats::StationSlot& left = slots[r];
    const stats::StationSlot& right = slots[r + kRows];
    std::string line;
    // A negative record number marks an empty slot. The divider is inserted together with the left
    // entry, so a row without one has no bar.
    if (left.recordNo >= 0) {
      line = Built(59, {{7, std::to_string(left.recordNo)},
                        {16, std::string(1, left.confirmed)},
                        {19, left.call},
                        {29, left.freq},
                        {37, "|"}});
    }
    if (right.recordNo >= 0) {
      InsertAt(line, 41, std::to_string(right.recordNo));
      InsertAt(line, 50, std::string(1, right.confirmed));
      InsertAt(line, 53, right.call);
      InsertAt(line, 63, right.freq);
    }
    // Pushed even when both slots are empty, which keeps the number of rows the same for any
    // search result.
    lines.push_back(line);
  }
  return lines;
}

// Takes the names, coordinates, bearings and distance as ready text and does no arithmetic; a
// change of units has to happen before this call.
ReportLines GreatCircleReportLines(const GreatCircleData& d) {
  return {"                     GREAT CIRCLE DISTANCE & BEARINGS",
          "",
          "                    From: " + d.Point1Name + "  " + d.Point1Latitude + " N  " +
              d.Point1Longitude + " W",
          "                      To: " + d.Point2Name + "  " + d.Point2Latitude + " N  " +
              d.Point2Longitude + " W",
          "",
          "",
          "                    The Short Path Bearing Is: " + d.ShortPathBearing + " Deg",
          "                    The Long  Path Bearing Is: " + d.LongPathBearing + " Deg",
          "",
          "",
          "                    The Distance is: " + d.Distance + " " + d.DistanceUnitText};
}

// The whole page is put into the job before PrintPage sends it, and the result of that call is
// what the caller gets. EndJob is not called here.
PrintResult PrintReport(PrintJob& job, const ReportLines& lines) {
  for (const std::string& line : lines) job.Put(line);
  return job.PrintPage();
}

}  // namespace kelvo::print

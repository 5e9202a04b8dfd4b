/*
 * Lays out the two zone windows as text placed at fixed columns and rows in their constructors.
 * Both share the title, the cells of one zone and the two total lines, and differ in the number of
 * groups side by side and in paging. The figures are only read here, so the mode and band in the
 * title are those the counts were made for.
 */
#include "stats/views/zone_windows.h"

#include <string>

#include "registry/help_contexts.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"

namespace kelvo::stats_views {

namespace {

std::string ZoneTitle(const char* kind, const stats::ZoneFigures& f, const NameLists& names) {
  return std::string(kind) + " - Mode " + names.Mode(f.mode) + " - Band " + names.Band(f.band) +
         " - Summary";
}

// One zone in a group: its number, WKD and CFM counts ending at the columns.
void ZoneCells(tui::Dialog& d, int row, const stats::ZoneFigures& f, int zone, int zoneEnd,
               int workedEnd, int confirmedEnd) {
  // Numbers are placed by their last column, so counts of different lengths stay right-aligned
  // under their headings.
  NumberEndingAt(d, zoneEnd, row, static_cast<std::uint32_t>(zone));
  NumberEndingAt(d, workedEnd, row, f.Worked(zone));
  NumberEndingAt(d, confirmedEnd, row, f.Confirmed(zone));
}

// The two total lines; `left` is where "Total QSO's" starts, the rest
// follows at fixed distances from it.
void TotalLines(tui::Dialog& d, int left, const stats::ZoneFigures& f) {
  // The block spans 38 columns, from left to left + 37. Each window picks left to centre it: 19
  // leaves 18 columns on either side of 74, and 14 leaves 13 on either side of 64.
  TextAt(d, left, 17, "Total QSO's");
  TextAt(d, left + 15, 17, "WKD");
  NumberEndingAt(d, left + 24, 17, f.totalWorked);
  TextAt(d, left + 28, 17, "CFM");
  NumberEndingAt(d, left + 37, 17, f.totalConfirmed);
  TextAt(d, left, 18, "Total Zones");
  TextAt(d, left + 15, 18, "WKD");
  NumberEndingAt(d, left + 24, 18, f.zonesWorked);
  TextAt(d, left + 28, 18, "CFM");
  NumberEndingAt(d, left + 37, 18, f.zonesConfirmed);
}

}  // namespace

// Desktop columns 2..77, rows 0..22.
ZoneCqWindow::ZoneCqWindow(const stats::ZoneFigures& f, const NameLists& names)
    : StatsWindow(tui::Rect(2, 0, 78, 23), ZoneTitle("Zone CQ", f, names)) {
  SetHelpCtx(hcZoneCq);
  // The groups are not evenly spaced (the last step is 19 columns, the others 18), hence tables
  // instead of a formula. Each end column matches the last letter of its heading: WKD starts at 2
  // + 7 = 9 and ends at 11.
  constexpr int kZoneEnd[] = {4, 22, 40, 59};
  constexpr int kWorkedEnd[] = {11, 29, 47, 66};
  constexpr int kConfirmedEnd[] = {17, 35, 53, 72};
  constexpr int kHeading[] = {2, 20, 38, 57};
  RuleAt(*this, 1, 74, 2, kDoubleRule);
  for (int g = 0; g < 4; ++g) {
    TextAt(*this, kHeading[g], 3, "Zone");
    TextAt(*this, kHeading[g] + 7, 3, "WKD");
    TextAt(*this, kHeading[g] + 13, 3, "CFM");
  }
  RuleAt(*this, 1, 74, 4, kDoubleRule);
  // Zones run down each group, then on to the next: r = 3 in group g = 2 is zone 23, on row 7.
  for (int r = 1; r <= 10; ++r) {
    const int row = r + 4;
    for (int g = 0; g < 4; ++g)
      ZoneCells(*this, row, f, r + 10 * g, kZoneEnd[g], kWorkedEnd[g], kConfirmedEnd[g]);
    for (int bar : {19, 37, 55}) BarAt(*this, bar, row);
  }
  RuleAt(*this, 1, 74, 15, kSingleRule);
  TotalLines(*this, 19, f);
  AddButton(15, 23, 20, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(48, 57, 20, "Esca~p~e", tui::cmCancel, tui::bfNormal);
}

// Desktop columns 7..72, rows 0..22.
ZoneItuWindow::ZoneItuWindow(const stats::ZoneFigures& f, const NameLists& names, int page)
    : StatsWindow(tui::Rect(7, 0, 73, 23), ZoneTitle("Zone ITU", f, names)) {
  SetHelpCtx(hcZoneItu);
  RuleAt(*this, 1, 64, 2, kDoubleRule);
  for (int g = 0; g < 3; ++g) {
    TextAt(*this, 2 + 22 * g, 3, "Zone");
    TextAt(*this, 10 + 22 * g, 3, "WKD");
    TextAt(*this, 17 + 22 * g, 3, "CFM");
  }
  RuleAt(*this, 1, 64, 4, kDoubleRule);
  // The page shifts all zones by 30: on page 1, r = 5 in group g = 2 is zone 30 + 5 + 20 = 55,
  // with its number ending at column 48.
  for (int r = 1; r <= 10; ++r) {
    const int row = r + 4;
    for (int g = 0; g < 3; ++g)
      ZoneCells(*this, row, f, 30 * page + r + 10 * g, 4 + 22 * g, 12 + 22 * g, 19 + 22 * g);
    for (int bar : {21, 43}) BarAt(*this, bar, row);
  }
  RuleAt(*this, 1, 64, 15, kSingleRule);
  TotalLines(*this, 14, f);
  AddButton(8, 16, 20, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(27, 36, 20, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  AddButton(46, 56, 20, "~N~ext 30", cmStatsNext, tui::bfNormal);
}

}  // namespace kelvo::stats_views

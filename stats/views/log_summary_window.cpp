/*
 * Builds the log summary for one mode: a line per band with eight narrow zone, country and
 * continent figures and two wide contact counts, then the contact totals. The heading is one fixed
 * string, so its spacing and the columns used by BandLine must be changed together.
 */
#include "stats/views/log_summary_window.h"

#include <string>

#include "registry/help_contexts.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"

namespace kelvo::stats_views {

namespace {

// The order of `narrow` must follow the headings, WKD before CFM in each pair. For i = 0 the bar
// is at 7 and the figure ends at 11; for i = 7 they are at 49 and 53, just before the wide
// columns.
void BandLine(tui::Dialog& d, int row, const std::string& band, const stats::LogSummaryLine& l) {
  TextEndingAt(d, 4, row, band);
  const std::int64_t narrow[] = {l.countriesWorked,  l.countriesConfirmed, l.cqWorked,
                                 l.cqConfirmed,      l.ituWorked,          l.ituConfirmed,
                                 l.continentsWorked, l.continentsConfirmed};
  // Eight narrow columns, each after a bar: bar at 7 + 6i, figure ending at 11 + 6i.
  for (int i = 0; i < 8; ++i) {
    BarAt(d, 7 + 6 * i, row);
    NumberEndingAt(d, 11 + 6 * i, row, narrow[i]);
  }
  BarAt(d, 55, row);
  NumberEndingAt(d, 64, row, l.contactsWorked);
  BarAt(d, 65, row);
  NumberEndingAt(d, 73, row, l.contactsConfirmed);
}

}  // namespace

// Desktop columns 2..77, rows 0..21.
LogSummaryWindow::LogSummaryWindow(const stats::LogSummaryFigures& f, const NameLists& names)
    : StatsWindow(tui::Rect(2, 0, 78, 22), "Log Summary - Mode " + names.Mode(f.mode)) {
  SetHelpCtx(hcLogSummary);
  // The heading row starts with eight blanks from column 1.
  TextAt(*this, 9, 2, "Countries    Zone CQ    Zone ITU    Continent         QSO's");
  TextAt(*this, 1, 3, "Band    WKD   CFM   WKD   CFM   WKD   CFM   WKD   CFM     WKD       CFM");
  RuleAt(*this, 1, 74, 4, kDoubleRule);
  for (int b = 1; b <= 13; ++b) BandLine(*this, b + 4, names.Band(b), f.Band(b));
  RuleAt(*this, 1, 74, 18, kSingleRule);
  // The totals share row 19 with the buttons, which end at column 56, left of both figures.
  NumberEndingAt(*this, 64, 19, f.totalWorked);
  NumberEndingAt(*this, 73, 19, f.totalConfirmed);
  AddButton(5, 13, 19, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(24, 33, 19, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  AddButton(44, 56, 19, "~N~ext Mode", cmStatsNext, tui::bfNormal);
}

}  // namespace kelvo::stats_views

/*
 * Builds the two contact total windows from one sheet routine. The band window lists bands for a
 * chosen mode, the mode window lists modes for a chosen band, so the selection in the title is the
 * opposite kind to the rows. TotalsSheet returns the total line's row, from which the buttons are
 * placed.
 */
#include "stats/views/totals_windows.h"

#include <string>

#include "registry/help_contexts.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"

namespace kelvo::stats_views {

namespace {

// The heading, the rows from row 4 on, the rules and the total line;
// returns the row of the total line.
int TotalsSheet(tui::Dialog& d, const char* heading, const stats::TotalsFigures& f,
                const auto& rowName) {
  TextAt(d, 8, 2, heading);
  TextAt(d, 23, 2, "WKD");
  TextAt(d, 37, 2, "CFM");
  RuleAt(d, 1, 48, 3, kDoubleRule);
  for (int r = 1; r <= f.rowCount; ++r) {
    TextEndingAt(d, 11, r + 3, rowName(r));
    NumberEndingAt(d, 25, r + 3, f.Worked(r));
    NumberEndingAt(d, 39, r + 3, f.Confirmed(r));
  }
  // The sheet grows with rowCount: 13 rows fill 4..16, with the rule in 17 and the total in 18.
  const int rule = f.rowCount + 4;
  RuleAt(d, 1, 48, rule, kSingleRule);
  TextAt(d, 7, rule + 1, "Total");
  NumberEndingAt(d, 25, rule + 1, f.totalWorked);
  NumberEndingAt(d, 39, rule + 1, f.totalConfirmed);
  return rule + 1;
}

}  // namespace

// Desktop columns 15..64, rows 0..22.
BandTotalsWindow::BandTotalsWindow(const stats::TotalsFigures& f, const NameLists& names)
    : StatsWindow(tui::Rect(15, 0, 65, 23),
                  "Total QSO(s) WKD/CFM - Mode " + names.Mode(f.selection)) {
  SetHelpCtx(hcBandSummary);
  const int total = TotalsSheet(*this, "Band", f, [&](int b) { return names.Band(b); });
  // With 13 rows the buttons take rows 20 and 21, directly above the frame in row 22; more rows
  // would need a taller window.
  AddButton(4, 12, total + 2, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(18, 27, total + 2, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  AddButton(33, 45, total + 2, "~N~ext Mode", cmStatsNext, tui::bfNormal);
}

// Desktop columns 15..64, rows 3..18.
ModeTotalsWindow::ModeTotalsWindow(const stats::TotalsFigures& f, const NameLists& names)
    : StatsWindow(tui::Rect(15, 3, 65, 19),
                  "Total QSO(s) WKD/CFM - Band " + names.Band(f.selection)) {
  SetHelpCtx(hcModeSummary);
  const int total = TotalsSheet(*this, "Mode", f, [&](int m) { return names.Mode(m); });
  // With 6 rows the total is in row 11 and the buttons in 13 and 14, again directly above the
  // frame.
  AddButton(4, 12, total + 2, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(18, 27, total + 2, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  AddButton(33, 45, total + 2, "~N~ext Band", cmStatsNext, tui::bfNormal);
}

}  // namespace kelvo::stats_views

/*
 * Builds a grid of one country's counters, thirteen bands down and six modes across, for either
 * the WKD or the CFM set. The window keeps to the set it was built with: its third button merely
 * ends the modal run, and the caller opens another window with the flag reversed.
 */
#include "stats/views/country_stats_window.h"

#include <string>

#include "registry/help_contexts.h"
#include "stats/figure_text.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"

namespace kelvo::stats_views {

namespace {}

// Desktop columns 5..74, rows 0..20.
CountryStatsWindow::CountryStatsWindow(const CountryCounts& country, bool confirmed,
                                       const NameLists& names)
    : StatsWindow(tui::Rect(5, 0, 75, 21),
                  "Country Statistics for " + country.name + " -- " + (confirmed ? "CFM" : "WKD")) {
  SetHelpCtx(hcCountryStatistics);
  TextAt(*this, 3, 2, "Band");
  // Headings and figures end in the same column, from 16 for mode 1 to 66 for mode 6.
  for (int m = 1; m <= 6; ++m) TextEndingAt(*this, 6 + 10 * m, 2, names.Mode(m));
  RuleAt(*this, 1, 68, 3, kDoubleRule);
  for (int b = 1; b <= 13; ++b) {
    TextEndingAt(*this, 6, b + 3, names.Band(b));
    for (int m = 1; m <= 6; ++m)
      NumberEndingAt(*this, 6 + 10 * m, b + 3,
                     stats::CountryCounterFigure(country, confirmed, m, b));
  }
  RuleAt(*this, 1, 68, 17, kSingleRule);
  AddButton(10, 18, 18, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(30, 39, 18, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  // The button names the set it leads to, not the one on view.
  AddButton(51, 61, 18, confirmed ? "WKD" : "CFM", cmStatsNext, tui::bfNormal);
}

}  // namespace kelvo::stats_views

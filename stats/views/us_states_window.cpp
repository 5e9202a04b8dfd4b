/*
 * Draws one page of the state list entirely in the constructor, from marks derived beforehand.
 * Turning the page therefore means building a new window with another first state, and the buttons
 * merely end the dialog with a command that WorkedAllStatesCommand acts on.
 */
#include "stats/views/us_states_window.h"

#include <string>

#include "registry/help_contexts.h"
#include "stats/figure_text.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"

namespace kelvo::stats_views {

namespace {

// Band 1 lands in column 21, band 2 in 25; headings end there and the one-character marks stand
// there, so both line up.
int MarkColumn(int band) { return 17 + 4 * band; }

std::string StateListTitle(const stats::StateMarks& marks, int mode, const NameLists& names) {
  return "US State List - Mode " + names.Mode(mode) + "  WKD - " +
         stats::FigureText(marks.statesWorked) + "  CFM - " +
         stats::FigureText(marks.statesConfirmed);
}

}  // namespace

// Desktop columns 3..75, rows 2..20.
UsStateListWindow::UsStateListWindow(const stats::StateMarks& marks, int mode,
                                     const NameLists& names, int first)
    : StatsWindow(tui::Rect(3, 2, 76, 21), StateListTitle(marks, mode, names)) {
  SetHelpCtx(hcWorkedAllStates);
  // The heading "No:" is given two columns, so it reads "No".
  TextAt(*this, 2, 2, "No");
  TextAt(*this, 5, 2, "State");
  for (int k = 1; k <= kSummaryBands; ++k) TextEndingAt(*this, MarkColumn(k), 2, names.Band(k));
  RuleAt(*this, 1, 71, 3, kDoubleRule);
  for (int r = 1; r <= 10; ++r) {
    const int state = first + r - 1;
    // Rows outside the list stay blank: with 50 states and first = 45, rows from r = 7 on (state
    // 51) are skipped. States count from 1, the name table from 0.
    if (state < 1 || state > stats::kUsStateCount) continue;
    const int row = r + 3;
    TextAt(*this, 2, row, std::to_string(state));
    TextAt(*this, 5, row, std::string(stats::kUsStates[static_cast<std::size_t>(state - 1)].name));
    for (int k = 1; k <= kSummaryBands; ++k)
      TextAt(*this, MarkColumn(k), row, std::string(1, marks.Mark(state, k)));
  }
  AddButton(10, 18, 16, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(30, 39, 16, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  AddButton(50, 62, 16, "~N~ext Page", cmStatsNext, tui::bfNormal);
}

}  // namespace kelvo::stats_views

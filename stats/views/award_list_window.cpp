/*
 * Builds one page of an award list entirely in the constructor: column headings, up to twelve
 * numbered countries with a mark per band, and three buttons. The window pages nothing itself.
 * Next Page closes it with cmStatsNext, so a different page needs a new window with another
 * `first`.
 */
#include "stats/views/award_list_window.h"

#include "registry/help_contexts.h"
#include "stats/figure_text.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"

namespace kelvo::stats_views {

namespace {

constexpr int kPageLines = 12;

// Bands are 1-based, so the marks stand in columns 23 (band 1) to 71 (band 13); the band names end
// in the same columns.
int MarkColumn(int band) { return 19 + 4 * band; }

std::string AwardTitle(const stats::AwardList& list, const std::string& awardName, int mode,
                       const NameLists& names) {
  return awardName + " Country List - Mode " + names.Mode(mode) + "   WKD - " +
         stats::FigureText(list.worked) + "   CFM - " + stats::FigureText(list.confirmed);
}

}  // namespace

// Desktop columns 2..77, rows 1..21.
AwardListWindow::AwardListWindow(const stats::AwardList& list, const std::string& awardName,
                                 int mode, const NameLists& names, int first)
    : StatsWindow(tui::Rect(2, 1, 78, 22), AwardTitle(list, awardName, mode, names)) {
  SetHelpCtx(hcAwardList);
  TextAt(*this, 2, 2, "No:");
  TextAt(*this, 6, 2, "Country");
  for (int k = 1; k <= 13; ++k) TextEndingAt(*this, MarkColumn(k), 2, names.Band(k));
  RuleAt(*this, 1, 74, 3, kDoubleRule);
  for (int r = 1; r <= kPageLines; ++r) {
    const int n = first + r - 1;
    // Numbers outside the list leave their row blank: with first = 13 and 20 countries, rows 4..11
    // show 13..20 and rows 12..15 stay empty.
    if (n < 1 || n > static_cast<int>(list.lines.size())) continue;
    const stats::AwardLine& line = list.lines[static_cast<std::size_t>(n - 1)];
    const int row = r + 3;
    TextAt(*this, 2, row, std::to_string(n));
    TextAt(*this, 6, row, line.country);
    for (int k = 1; k <= 13; ++k)
      TextAt(*this, MarkColumn(k), row,
             std::string(1, line.marks[static_cast<std::size_t>(k - 1)]));
  }
  AddButton(10, 18, 18, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(30, 39, 18, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  AddButton(50, 62, 18, "~N~ext Page", cmStatsNext, tui::bfNormal);
}

}  // namespace kelvo::stats_views

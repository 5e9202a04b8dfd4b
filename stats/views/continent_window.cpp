/*
 * Lays out one continent's figures as a table of thirteen bands, with countries and contacts each
 * split into WKD and CFM. The constructor places all texts from figures already computed for one
 * mode. The column bars, the heading rule and the band rows share kBarColumns, so the vertical
 * lines meet.
 */
#include "stats/views/continent_window.h"

#include <string>

#include "registry/help_contexts.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"

namespace kelvo::stats_views {

namespace {

constexpr std::uint8_t kRuleCrossing = 0xD8;
constexpr int kBarColumns[] = {12, 20, 28, 38, 49};

// The rule is placed at column 1, so column x is character x - 1: the bar at column 12 crosses at
// index 11. Columns must stay within 1..65, the length of the string.
std::string HeadingRule() {
  std::string rule(65, static_cast<char>(kDoubleRule));
  for (int x : kBarColumns)
    rule[static_cast<std::size_t>(x - 1)] = static_cast<char>(kRuleCrossing);
  return rule;
}

}  // namespace

// Desktop columns 6..72, rows 0..20.
ContinentWindow::ContinentWindow(const stats::ContinentFigures& f, const NameLists& names)
    : StatsWindow(
          tui::Rect(6, 0, 73, 21),
          "Continent " +
              std::string(stats::kContinentCodes[static_cast<std::size_t>(f.continent - 1)]) +
              " -- Mode " + names.Mode(f.mode)) {
  SetHelpCtx(hcContinentSummary);
  // The upper heading row leaves out the bars at 20 and 38, so that each heading spans its WKD and
  // CFM columns.
  BarAt(*this, 12, 2);
  TextAt(*this, 16, 2, "Countries");
  BarAt(*this, 28, 2);
  TextAt(*this, 36, 2, "QSO's");
  BarAt(*this, 49, 2);
  TextAt(*this, 6, 3, "Band");
  TextAt(*this, 15, 3, "WKD");
  TextAt(*this, 23, 3, "CFM");
  TextAt(*this, 32, 3, "WKD");
  TextAt(*this, 42, 3, "CFM");
  for (int x : kBarColumns) BarAt(*this, x, 3);
  TextAt(*this, 1, 4, HeadingRule());
  for (int b = 1; b <= 13; ++b) {
    const int row = b + 4;
    const stats::ContinentBand& line = f.Band(b);
    TextEndingAt(*this, 8, row, names.Band(b));
    NumberEndingAt(*this, 17, row, line.countriesWorked);
    NumberEndingAt(*this, 25, row, line.countriesConfirmed);
    NumberEndingAt(*this, 36, row, line.contactsWorked);
    NumberEndingAt(*this, 47, row, line.contactsConfirmed);
    for (int x : kBarColumns) BarAt(*this, x, row);
  }
  RuleAt(*this, 1, 65, 18, kSingleRule);
  // The bands fill rows 5..17 and the rule row 18; the total line below carries contacts but no
  // country totals.
  TextAt(*this, 5, 19, "Total");
  NumberEndingAt(*this, 36, 19, f.totalWorked);
  NumberEndingAt(*this, 47, 19, f.totalConfirmed);
  AddButton(53, 62, 8, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(53, 62, 11, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  AddButton(52, 64, 14, "~N~ext Mode", cmStatsNext, tui::bfNormal);
}

}  // namespace kelvo::stats_views

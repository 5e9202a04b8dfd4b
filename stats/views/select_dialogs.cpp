/*
 * Asks for a mode, a band or a continent through one shared dialog routine. The three public
 * functions differ in their item names, layout and preselected item; RunSelector builds the
 * dialog, runs it and turns the cluster's 0-based choice into the 1-based value the statistics
 * code uses.
 */
#include "stats/views/select_dialogs.h"

#include <memory>
#include <vector>

#include "registry/help_contexts.h"
#include "stats/selections.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/data_record.h"

namespace kelvo::stats_views {

namespace {

struct SelectorLayout {
  int topRow, bottomRow;  // desktop rows, inclusive; columns are 20..59
  tui::HelpContext help;
  const char* heading;
  int headingColumn;
  int clusterTop, clusterBottom;  // rows inside, inclusive; columns 14..23
  int buttonRow;
};

// The record of the one cluster: the 0-based chosen item.
constexpr auto kChosenItemLayout = [](auto& rec, auto& item) { rec.Word(item); };

// `preselected` is 1-based and must be at least 1, since 0 would wrap around in the unsigned
// record.
Selection RunSelector(tui::Application& app, const std::string& title, const SelectorLayout& l,
                      std::vector<std::string> items, int preselected) {
  tui::Dialog dialog(tui::Rect(20, l.topRow, 60, l.bottomRow + 1), title);
  dialog.SetHelpCtx(l.help);
  TextAt(dialog, l.headingColumn, 2, l.heading);
  dialog.Insert(std::make_unique<tui::RadioButtons>(
      tui::Rect(14, l.clusterTop, 24, l.clusterBottom + 1), std::move(items)));
  dialog.Insert(std::make_unique<tui::Button>(tui::Rect(5, l.buttonRow, 15, l.buttonRow + 2),
                                              "Esca~p~e", tui::cmCancel, tui::bfNormal));
  dialog.Insert(std::make_unique<tui::Button>(tui::Rect(25, l.buttonRow, 35, l.buttonRow + 2),
                                              "~A~ccept", tui::cmOK, tui::bfDefault));
  // The record carries the choice both ways: preselecting item 1 stores 0, and accepting it
  // unchanged gives back the value 1.
  std::uint16_t chosen = static_cast<std::uint16_t>(preselected - 1);
  Selection result;
  result.command = tui::ExecWithRecord(app, dialog, chosen, kChosenItemLayout);
  // The value is filled in after a cancel too, so callers must test Accepted() before using it.
  result.value = chosen + 1;
  return result;
}

}  // namespace

Selection ModeSelectDialog(tui::Application& app, const std::string& title,
                           const NameLists& names) {
  std::vector<std::string> items(names.modes.begin(), names.modes.end());
  return RunSelector(app, title, {4, 19, hcModeSelect, "Mode Select", 14, 4, 10, 13},
                     std::move(items), stats::kModeMix);
}

Selection BandSelectDialog(tui::Application& app, const std::string& title,
                           const NameLists& names) {
  std::vector<std::string> items(names.bands.begin(), names.bands.end());
  return RunSelector(app, title, {0, 21, hcBandSelect, "Band Select", 14, 3, 16, 19},
                     std::move(items), stats::kBandAll);
}

Selection ContinentSelectDialog(tui::Application& app, const std::string& title) {
  std::vector<std::string> items(stats::kContinentCodes.begin(), stats::kContinentCodes.end());
  return RunSelector(app, title, {4, 19, hcContinentSelect, "Continent Select", 11, 4, 10, 13},
                     std::move(items), 1);
}

}  // namespace kelvo::stats_views

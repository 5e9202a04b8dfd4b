/*
 * Builds a modal dialog with two radio buttons, runs it, and turns the closing command and the
 * selected button into a WasPrintChoice; printing is left to the caller.
 */
#include "stats/views/was_print_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "registry/help_contexts.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/dialog.h"

namespace kelvo::stats_views {

// Desktop columns 20..59, rows 4..16.
WasPrintChoice WasPrintDialog(tui::Application& app, int mode, const NameLists& names) {
  tui::Dialog dialog(tui::Rect(20, 4, 60, 17), "WAS Print - Mode " + names.Mode(mode));
  dialog.SetHelpCtx(hcWasPrint);
  // The dialog owns the buttons; this plain pointer stays usable for reading the choice because
  // the dialog outlives the ExecDialog call.
  auto* radios = dialog.Insert(std::make_unique<tui::RadioButtons>(
      tui::Rect(5, 4, 35, 6),
      std::vector<std::string>{"US States List Window", "CFM U.S. State  Records"}));
  dialog.Insert(std::make_unique<tui::Button>(tui::Rect(5, 9, 15, 11), "~E~scape", tui::cmCancel,
                                              tui::bfNormal));
  dialog.Insert(std::make_unique<tui::Button>(tui::Rect(25, 9, 35, 11), "~P~rint", tui::cmOK,
                                              tui::bfDefault));
  radios->Select();
  if (app.ExecDialog(dialog) != tui::cmOK) return WasPrintChoice::None;
  // Value 0 is the first label above, so the order of the labels and this test must change
  // together.
  return radios->Value() == 0 ? WasPrintChoice::StateList : WasPrintChoice::StateRecords;
}

}  // namespace kelvo::stats_views

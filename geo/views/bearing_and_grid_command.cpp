/*
 * Passes one record through the points dialog, the computation and the results window, each stage
 * reading what the one before left in it.
 */
#include "geo/views/bearing_and_grid_command.h"

#include "geo/views/distance_bearing_window.h"
#include "geo/views/points_entry_dialog.h"

namespace kelvo::geo_views {

bool BearingAndGridCommand(tui::Application& app, GreatCircleData& data, const SetupData& setup) {
  if (RunPointsEntryDialog(app, data) != tui::cmOK) return false;
  ComputeBearingAndGrid(data, setup.switches.DistanceUnit);
  return RunDistanceBearingWindow(app, data) == tui::cmOK;
}

}  // namespace kelvo::geo_views

// The "Bearing and Grid" command of the Options menu: the points dialog,
// then, on Accept, the computation and the results window.
#pragma once

#include "geo/great_circle.h"
#include "setup/setup_data.h"
#include "tui/application.h"

namespace kelvo::geo_views {

// Runs the command on the program's record. Escape in the points dialog
// keeps the edited texts and computes nothing. Returns true when the
// results window closed with Print: the caller then prints the report from
// the record as it stands.
bool BearingAndGridCommand(tui::Application& app, GreatCircleData& data, const SetupData& setup);

}  // namespace kelvo::geo_views

// The "Bearing - Points Entry" dialog: two named points, each a latitude
// (north positive) and a longitude (west positive), typed as plain text.
#pragma once

#include "geo/great_circle.h"
#include "tui/application.h"
#include "tui/dialog.h"

namespace kelvo::geo_views {

class PointsEntryDialog : public tui::Dialog {
 public:
  PointsEntryDialog();
};

// Runs the dialog on the six point fields of `data` and writes them back,
// whichever button closed it; the results are left alone. Returns the
// closing command (cmOK for Accept).
tui::Command RunPointsEntryDialog(tui::Application& app, GreatCircleData& data);

}  // namespace kelvo::geo_views

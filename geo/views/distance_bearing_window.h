// The "Distance & Bearing" window: both points, the short and long path
// bearings, the distance and the grid square of point 2, with a Print
// button that closes the window so the caller can print the report.
#pragma once

#include "geo/great_circle.h"
#include "tui/application.h"
#include "tui/dialog.h"

namespace kelvo::geo_views {

class DistanceBearingWindow : public tui::Dialog {
 public:
  // Shows the record as it stands.
  explicit DistanceBearingWindow(const GreatCircleData& data);
};

// Runs the window; cmOK when the operator chose Print, cmCancel otherwise.
tui::Command RunDistanceBearingWindow(tui::Application& app, const GreatCircleData& data);

}  // namespace kelvo::geo_views

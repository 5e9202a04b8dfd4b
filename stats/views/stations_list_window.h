// The contacts one station search found: slots 1..12 in the left half,
// 13..24 in the right half.
#pragma once

#include <string>

#include "stats/station_search.h"
#include "stats/views/stats_window.h"

namespace kelvo::stats_views {

class StationsListWindow : public StatsWindow {
 public:
  StationsListWindow(const std::string& searchText, const stats::StationSlots& slots);
};

}  // namespace kelvo::stats_views

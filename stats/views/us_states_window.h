// The US state list window: ten of the 50 states at a time with their band
// marks for one mode selection, the states worked and confirmed in the title.
#pragma once

#include "setup/band_mode_tables.h"
#include "stats/us_states_award.h"
#include "stats/views/stats_window.h"

namespace kelvo::stats_views {

class UsStateListWindow : public StatsWindow {
 public:
  // Shows states first..first + 9.
  UsStateListWindow(const stats::StateMarks& marks, int mode, const NameLists& names, int first);
};

}  // namespace kelvo::stats_views

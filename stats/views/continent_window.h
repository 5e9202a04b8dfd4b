// Countries and contacts per band inside one continent, for one mode
// selection.
#pragma once

#include "setup/band_mode_tables.h"
#include "stats/stats_figures.h"
#include "stats/views/stats_window.h"

namespace kelvo::stats_views {

class ContinentWindow : public StatsWindow {
 public:
  ContinentWindow(const stats::ContinentFigures& figures, const NameLists& names);
};

}  // namespace kelvo::stats_views

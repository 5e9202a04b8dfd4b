// The log summary window: per band, countries, CQ zones, ITU zones and
// continents worked and confirmed, and the contact counts, for one mode
// selection.
#pragma once

#include "setup/band_mode_tables.h"
#include "stats/stats_figures.h"
#include "stats/views/stats_window.h"

namespace kelvo::stats_views {

class LogSummaryWindow : public StatsWindow {
 public:
  LogSummaryWindow(const stats::LogSummaryFigures& figures, const NameLists& names);
};

}  // namespace kelvo::stats_views

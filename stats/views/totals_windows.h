// The contact totals per band (for one mode selection) and per mode (for
// one band selection).
#pragma once

#include "setup/band_mode_tables.h"
#include "stats/stats_figures.h"
#include "stats/views/stats_window.h"

namespace kelvo::stats_views {

class BandTotalsWindow : public StatsWindow {
 public:
  BandTotalsWindow(const stats::TotalsFigures& figures, const NameLists& names);
};

class ModeTotalsWindow : public StatsWindow {
 public:
  ModeTotalsWindow(const stats::TotalsFigures& figures, const NameLists& names);
};

}  // namespace kelvo::stats_views

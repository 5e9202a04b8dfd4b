// The raw counters of one country, per band and mode: the WKD counters or
// the CFM counters; the third button switches between them.
#pragma once

#include "setup/band_mode_tables.h"
#include "stats/views/stats_window.h"
#include "summary/summary_counts.h"

namespace kelvo::stats_views {

class CountryStatsWindow : public StatsWindow {
 public:
  CountryStatsWindow(const CountryCounts& country, bool confirmed, const NameLists& names);
};

}  // namespace kelvo::stats_views

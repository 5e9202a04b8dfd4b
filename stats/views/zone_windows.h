// The CQ zone window (zones 1..40 at once) and the ITU zone window (30 of
// the 90 zones per page), both over figures computed before they open.
#pragma once

#include "setup/band_mode_tables.h"
#include "stats/stats_figures.h"
#include "stats/views/stats_window.h"

namespace kelvo::stats_views {

class ZoneCqWindow : public StatsWindow {
 public:
  ZoneCqWindow(const stats::ZoneFigures& figures, const NameLists& names);
};

class ZoneItuWindow : public StatsWindow {
 public:
  // page 0, 1 or 2 shows zones 30 * page + 1 to 30 * page + 30.
  ZoneItuWindow(const stats::ZoneFigures& figures, const NameLists& names, int page);
};

}  // namespace kelvo::stats_views

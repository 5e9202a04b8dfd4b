// The country award list window: twelve lines of the list at a time with
// their band marks, the counts of countries worked and confirmed in the
// title.
#pragma once

#include <string>

#include "setup/band_mode_tables.h"
#include "stats/award_list.h"
#include "stats/views/stats_window.h"

namespace kelvo::stats_views {

class AwardListWindow : public StatsWindow {
 public:
  // Shows lines first..first + 11 (1-based) of the list.
  AwardListWindow(const stats::AwardList& list, const std::string& awardName, int mode,
                  const NameLists& names, int first);
};

}  // namespace kelvo::stats_views

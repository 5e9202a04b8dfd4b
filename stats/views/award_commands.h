// The country award command of the Awards menu: the mode selector, then the
// list of the chosen continent's countries, paged by twelve, until the
// selector is cancelled.
#pragma once

#include <string>
#include <string_view>

#include "stats/views/stats_commands.h"

namespace kelvo::stats_views {

// `filter` is "DX" for every country or a continent code; Print prints the
// whole list (when the context has reports) and shows the same page again.
void AwardCommand(const StatsContext& ctx, std::string_view filter, const std::string& awardName);

}  // namespace kelvo::stats_views

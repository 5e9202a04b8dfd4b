// The Worked All States command: asks first, scans the logbook once behind
// the wait window, then shows the state list for each mode selection until
// the selector is cancelled.
#pragma once

#include <functional>

#include "setup/band_mode_tables.h"
#include "stats/us_states_award.h"
#include "stats/views/stats_commands.h"
#include "tui/application.h"
#include "ui/wait_window.h"

namespace kelvo::stats_views {

struct UsStatesContext {
  tui::Application& app;
  ui::WaitWindowSlot& wait;
  const NameLists& names;
  // Scans the open logbook (AnalyzeLogForStates over the caller's logbook).
  std::function<stats::StateTables()> analyze;
  StatsReports* reports = nullptr;  // none: the print dialog prints nothing
};

// Print opens the WAS print dialog, prints the chosen report and then shows
// the next ten states.
void WorkedAllStatesCommand(const UsStatesContext& ctx);

}  // namespace kelvo::stats_views

// The two commands of the Country Data submenu: the counters of one
// country looked up by prefix, and the contacts whose call begins with a
// text. Each repeats its "Country Search" entry until that is cancelled.
#pragma once

#include "lists/country_lookup.h"
#include "logbook/logbook_file.h"
#include "setup/band_mode_tables.h"
#include "stats/views/stats_commands.h"
#include "summary/log_summary.h"
#include "tui/application.h"

namespace kelvo::stats_views {

struct CountrySearchContext {
  tui::Application& app;
  LogSummary& summary;
  const NameLists& names;
  const CountryList& countries;
  CountryLookupState& lookup;
  CountryChooser& chooser;
  StatsReports* reports = nullptr;  // none: Print only shows the window again
};

// "Country Statistics": the country's WKD counters, the toggle button
// switching to CFM and back; Escape returns to the entry.
void CountryStatisticsCommand(const CountrySearchContext& ctx);

// "Stations List": up to 24 matching contacts at a time; Search goes on
// after the last one shown, Escape returns to the entry.
void StationsListCommand(tui::Application& app, const LogBookFile& log,
                         StatsReports* reports = nullptr);

}  // namespace kelvo::stats_views

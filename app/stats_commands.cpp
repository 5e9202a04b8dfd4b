// The statistics commands of the Summary menu.
#include "stats/views/stats_commands.h"

#include "app/kelvo_app.h"
#include "print/views/report_printer.h"
#include "registry/commands.h"
#include "stats/views/search_commands.h"

namespace kelvo {

// Binds the statistics command ids to handlers that gather the application's state and pass it to
// the matching stats_views function.
void KelvoApp::InstallStatsHandlers() {
  // The inner lambda copies the function pointer, because the parameter is gone once run has
  // returned.
  auto run = [this](void (*command)(const stats_views::StatsContext&)) {
    return [this, command] {
      // Built each time the command runs, not at installation, so reports_.get() gives the pointer
      // held at that moment.
      command(stats_views::StatsContext{*this, state_.summary, state_.names, reports_.get()});
    };
  };
  SetHandler(cmZoneCq, run(stats_views::ZoneCqCommand));
  SetHandler(cmZoneItu, run(stats_views::ZoneItuCommand));
  SetHandler(cmLogSummary, run(stats_views::LogSummaryCommand));
  SetHandler(cmBandSummary, run(stats_views::BandSummaryCommand));
  SetHandler(cmModeSummary, run(stats_views::ModeSummaryCommand));
  SetHandler(cmContinentSummary, run(stats_views::ContinentSummaryCommand));
  // Needs a CountrySearchContext, which does not fit the function signature that run accepts.
  SetHandler(cmCountryStatistics, [this] {
    stats_views::CountryStatisticsCommand(
        stats_views::CountrySearchContext{*this, state_.summary, state_.names, state_.countries,
                                          state_.lookup, Chooser(), reports_.get()});
  });
  SetHandler(cmStationsList,
             [this] { stats_views::StationsListCommand(*this, state_.log, reports_.get()); });
}

}  // namespace kelvo

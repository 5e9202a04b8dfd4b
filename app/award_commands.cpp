// The Awards menu: the country award lists, the sort of the country list and
// the US states award.
#include "stats/views/award_commands.h"

#include <string>

#include "app/kelvo_app.h"
#include "print/views/report_printer.h"
#include "registry/commands.h"
#include "stats/award_list.h"
#include "stats/us_states_award.h"
#include "stats/views/us_states_command.h"
#include "ui/wait_window.h"

namespace kelvo {

// Binds the award menu's commands to their handlers. The country and continent lists share one
// handler body that differs by table row, while the sort and the states award have their own and
// bring a wait window slot. The contexts are put together when a command runs, not when it is
// registered.
void KelvoApp::InstallAwardHandlers() {
  struct Award {
    std::uint16_t command;
    const char* filter;
    const char* name;
  };
  static constexpr Award kAwards[] = {
      {cmWorkedAllCountries, "DX", "Countries (DXCC)"},
      {cmWorkedAllEurope, "EU", "Europe"},
      {cmWorkedAllAfrica, "AF", "Africa"},
      {cmWorkedAllAsia, "AS", "Asia"},
      {cmWorkedAllNorthAmerica, "NA", "North America"},
      {cmWorkedAllOceania, "OC", "Oceania"},
      {cmWorkedAllSouthAmerica, "SA", "South America"},
  };
  // The row is captured by copy, and its two pointers lead to string literals, so the handler
  // stays valid after the loop. For example, cmWorkedAllEurope runs with filter "EU" and title
  // "Europe".
  for (const Award& award : kAwards)
    SetHandler(award.command, [this, award] {
      stats_views::AwardCommand(
          stats_views::StatsContext{*this, state_.summary, state_.names, reports_.get()},
          award.filter, award.name);
    });
  SetHandler(cmSortCountryList, [this] {
    ui::WaitWindowSlot wait(*this);
    ui::WaitWindowGuard shown(wait, "\n\n I Am Sorting.  Please Wait...\n");
    stats::SortCountryList(state_.summary);
  });
  SetHandler(cmWorkedAllStates, [this] {
    ui::WaitWindowSlot wait(*this);
    stats_views::WorkedAllStatesCommand(stats_views::UsStatesContext{
        *this, wait, state_.names,
        [this] { return stats::AnalyzeLogForStates(state_.log, state_.bands, state_.names); },
        reports_.get()});
  });
}

}  // namespace kelvo

/*
 * Runs the two prefix searches, each as an outer loop that asks for a text and an inner loop that
 * shows a window until its command says what comes next. The country search toggles between two
 * counter sets of one country, while the station search moves through the log in batches. In both,
 * a window is destroyed before its report is called, and printing leads back to the same data.
 */
#include "stats/views/search_commands.h"

#include <string>

#include "registry/help_contexts.h"
#include "stats/country_search.h"
#include "stats/station_search.h"
#include "stats/views/country_stats_window.h"
#include "stats/views/stations_list_window.h"
#include "ui/input_dialogs.h"
#include "ui/notice_box.h"
#include "ui/wait_window.h"

namespace kelvo::stats_views {

namespace {

// The entry of both commands; false when it is cancelled.
bool AskSearchText(tui::Application& app, std::string& text) {
  // Clearing first makes each entry start blank instead of offering the previous text.
  text.clear();
  return ui::AskText(app, hcSearchText, "Country Search", "Prefix", text, 12, 'U', 'U') !=
         tui::cmCancel;
}

// Shows one found batch after another until the search ends.
void RunStationSearch(tui::Application& app, const LogBookFile& log, const std::string& text,
                      StatsReports* reports) {
  // One search object serves all batches, so that each Next call carries on from the batch before.
  stats::StationSearch search(text);
  stats::StationSlots slots;
  ui::WaitWindowSlot wait(app);
  for (;;) {
    stats::EmptyStationSlots(slots);
    // The guard lives only inside the lambda, so the wait text ends before the notice or the list
    // opens.
    const int found = [&] {
      ui::WaitWindowGuard shown(wait, "\n\nSearching - Please Wait... \n");
      return search.Next(log, slots);
    }();
    if (found == 0) {
      ui::NoticeBox(app, "Message", text + "~~Call Not Found~~", hcDxccFileOrCallNotFound);
      return;
    }
    tui::Command command;
    for (;;) {
      {
        StationsListWindow window(text, slots);
        command = app.ExecDialog(window);
      }
      if (command != tui::cmOK) break;
      // Print, then the same slots again.
      if (reports) reports->StationsListReport(text, slots);
    }
    // A further batch is sought only when Search was chosen and contacts remain; otherwise control
    // returns to the text entry.
    if (command != cmStatsNext || !search.ContactsRemain(log)) return;
  }
}

}  // namespace

void CountryStatisticsCommand(const CountrySearchContext& ctx) {
  std::string text;
  CountryCandidates candidates;
  while (AskSearchText(ctx.app, text)) {
    // An empty text asks again; only cancelling the entry ends the command.
    if (text.empty()) continue;
    const CountryCounts& country = stats::SelectSearchedCountry(
        text, ctx.countries, ctx.lookup, candidates, ctx.chooser, ctx.summary);
    // Each newly found country starts with its WKD counters, whichever set was shown last.
    bool confirmed = false;
    for (;;) {
      tui::Command command;
      {
        CountryStatsWindow window(country, confirmed, ctx.names);
        command = ctx.app.ExecDialog(window);
      }
      if (command == cmStatsNext) {
        confirmed = !confirmed;
      } else if (command == tui::cmOK) {
        if (ctx.reports) ctx.reports->CountryStatsReport(country, confirmed);
      } else {
        break;
      }
    }
  }
}

void StationsListCommand(tui::Application& app, const LogBookFile& log, StatsReports* reports) {
  std::string text;
  while (AskSearchText(app, text))
    if (!text.empty()) RunStationSearch(app, log, text, reports);
}

}  // namespace kelvo::stats_views

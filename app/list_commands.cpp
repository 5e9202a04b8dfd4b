// Commands that work on the reference lists and the statistics: adding a
// country, the bearing calculator and the rebuild of the statistics.
#include "app/kelvo_app.h"
#include "app/window_progress.h"
#include "geo/views/bearing_and_grid_command.h"
#include "lists/views/new_country_dialog.h"
#include "logbook/operation_marker.h"
#include "print/views/report_printer.h"
#include "registry/commands.h"
#include "summary/summary_files.h"
#include "summary/rebuild_summary.h"
#include "summary/summary_update.h"
#include "ui/progress_window.h"

namespace kelvo {

void KelvoApp::RebuildStatistics() {
  if (!state_.log.LogIsOpen()) return;
  ui::ProgressWindow* window = ui::OpenProgressWindow(*this, kRebuildSummaryCaption);
  WindowProgress progress(window);
  // The rebuild has a lookup state and candidates of its own, not shown.
  CountryLookupState lookup;
  lookup.Reset();
  CheckState checks;
  SummaryContext ctx{state_.summary, state_.countries, lookup, chooser_,
                     state_.bands,   state_.names,     checks};
  RebuildSummary(state_.log, SummaryPathsOf(state_.log), ctx, progress);
  ui::CloseProgressWindow(*this, window);
  // After an interrupted operation the new counts go to disk at once, and
  // the marker that reported it goes.
  if (InterruptedLogOperation(state_.log.LogPath()) &&
      WriteSummary(state_.summary, SummaryPathsOf(state_.log)))
    EndLogOperation(state_.log.LogPath());
}

void KelvoApp::InstallListHandlers() {
  SetHandler(cmAddCountry, [this] { lists_views::AddCountryCommand(countryDialogs_, state_.lookup); });
  SetHandler(cmBearingAndGrid,
             [this] {
               if (geo_views::BearingAndGridCommand(*this, state_.greatCircle, state_.setup))
                 reports_->GreatCircleReport(state_.greatCircle);
             });
  SetHandler(cmRebuildSummary, [this] { RebuildStatistics(); });
}

}  // namespace kelvo

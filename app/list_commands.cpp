// Commands that work on the reference lists and the statistics: adding a
// country, the bearing calculator and the rebuild of the statistics.
#include "app/kelvo_app.h"
#include "app/window_progress.h"
#include "geo/views/bearing_and_grid_command.h"
#include "lists/views/new_country_dialog.h"
#include "print/views/report_printer.h"
#include "registry/commands.h"
#include "summary/rebuild_summary.h"
#include "summary/summary_update.h"
#include "ui/notice_box.h"
#include "ui/progress_window.h"

namespace kelvo {

void KelvoApp::RebuildStatistics() {
  if (!state_.log.LogIsOpen()) return;
  SummarySaveResult saved;
  RebuildResult result;
  {
    auto window = ui::OpenProgressWindow(*this, kRebuildSummaryCaption);
    // Esc stops the rebuild; the old statistics stay as they were.
    WindowProgress progress(*window, this);
    // The rebuild has a lookup state and candidates of its own, not shown,
    // and a New Country dialog that can skip every further unknown prefix.
    CountryLookupState lookup;
    lookup.Reset();
    CheckState checks;
    lists_views::CountingCountryChooser chooser(chooser_, countryDialogs_);
    SummaryContext ctx{state_.summary, state_.countries, lookup, chooser,
                       state_.bands,   state_.names,     checks};
    result = RebuildSummary(state_.log, SummaryPathsOf(state_.log), ctx, progress, saved);
  }
  if (result == RebuildResult::NotSaved)
    ui::NoticeBox(*this, "ERROR", SummaryNotSavedText(saved), hcRebuildSummary);
}

void KelvoApp::InstallListHandlers() {
  SetHandler(cmAddCountry,
             [this] { lists_views::AddCountryCommand(countryDialogs_, state_.lookup); });
  SetHandler(cmBearingAndGrid, [this] {
    if (geo_views::BearingAndGridCommand(*this, state_.greatCircle, state_.setup))
      reports_->GreatCircleReport(state_.greatCircle);
  });
  SetHandler(cmRebuildSummary, [this] { RebuildStatistics(); });
}

}  // namespace kelvo

/*
 * Runs an award from mode selection to paged list and optional report, returning to the mode
 * selection until that is cancelled.
 */
#include "stats/views/award_commands.h"

#include "registry/help_contexts.h"
#include "stats/award_list.h"
#include "stats/views/award_list_window.h"
#include "stats/views/select_dialogs.h"
#include "ui/notice_box.h"

namespace kelvo::stats_views {

void AwardCommand(const StatsContext& ctx, std::string_view filter, const std::string& awardName) {
  for (;;) {
    const Selection mode = ModeSelectDialog(ctx.app, "Worked All " + awardName, ctx.names);
    if (!mode.Accepted()) return;
    const stats::AwardList list = stats::BuildAwardList(ctx.summary, filter, mode.value);
    if (list.lines.empty()) {
      // Cancelling the warning ends the command; any other answer asks for a mode again.
      if (ui::NoticeBox(ctx.app, "Warning", "Country Not Found~", hcCountryNotFound) ==
          tui::cmCancel)
        return;
      continue;
    }
    const int lineCount = static_cast<int>(list.lines.size());
    int first = 1;
    for (;;) {
      tui::Command command;
      {
        // Each page gets a new window, destroyed before the command is acted on.
        AwardListWindow window(list, awardName, mode.value, ctx.names, first);
        command = ctx.app.ExecDialog(window);
      }
      if (command == cmStatsNext) {
        first = stats::NextAwardPage(first, lineCount);
      } else if (command == tui::cmOK) {
        // The first line stays unchanged, so the same page reappears after the report.
        if (ctx.reports) ctx.reports->AwardListReport(list, awardName, mode.value);
      } else {
        // Leaves only the paging loop.
        break;
      }
    }
  }
}

}  // namespace kelvo::stats_views

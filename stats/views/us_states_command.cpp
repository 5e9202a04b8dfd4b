/*
 * Works in two nested loops over one set of tables: the outer loop derives marks for each mode
 * picked, the inner one pages through them. The logbook is read before either loop starts, so a
 * new mode or page needs no second scan.
 */
#include "stats/views/us_states_command.h"

#include "registry/help_contexts.h"
#include "stats/views/select_dialogs.h"
#include "stats/views/us_states_window.h"
#include "stats/views/was_print_dialog.h"
#include "ui/notice_box.h"

namespace kelvo::stats_views {

namespace {

void PrintStateReport(const UsStatesContext& ctx, const stats::StateTables& tables,
                      const stats::StateMarks& marks, int mode) {
  const WasPrintChoice choice = WasPrintDialog(ctx.app, mode, ctx.names);
  // Tested after the dialog, which therefore opens even when there is nothing to print with.
  if (!ctx.reports) return;
  if (choice == WasPrintChoice::StateList) ctx.reports->StateListReport(marks, mode);
  if (choice == WasPrintChoice::StateRecords) ctx.reports->StateRecordsReport(tables, mode);
}

}  // namespace

void WorkedAllStatesCommand(const UsStatesContext& ctx) {
  if (ui::NoticeBox(ctx.app, "Message", "Analyze Log?~~ May Take Few Minutes~", hcAnalyzeLog) ==
      tui::cmCancel)
    return;
  // The guard lives only inside the lambda, so its life ends before the mode selector opens.
  const stats::StateTables tables = [&] {
    ui::WaitWindowGuard shown(ctx.wait, "\n\nAnalizing Log - Please Wait... \n");
    return ctx.analyze();
  }();
  for (;;) {
    const Selection mode = ModeSelectDialog(ctx.app, "WKd All States", ctx.names);
    if (!mode.Accepted()) return;
    const stats::StateMarks marks = stats::DeriveStateMarks(tables, mode.value);
    if (marks.statesWorked == 0) {
      // Cancel here leaves the whole command, while another answer goes back to the mode selector.
      if (ui::NoticeBox(ctx.app, "Message", "No State Found~", hcNoStateFound) == tui::cmCancel)
        return;
      continue;
    }
    int first = 1;
    for (;;) {
      tui::Command command;
      {
        UsStateListWindow window(marks, mode.value, ctx.names, first);
        command = ctx.app.ExecDialog(window);
      }
      // Leaving this loop returns to the mode selector, not to the caller.
      if (command != cmStatsNext && command != tui::cmOK) break;
      if (command == tui::cmOK) PrintStateReport(ctx, tables, marks, mode.value);
      first = stats::NextStatePage(first);
    }
  }
}

}  // namespace kelvo::stats_views

#include "stats/views/stats_commands.h"

#include <optional>
#include <string>

#include "stats/views/log_summary_window.h"
#include "stats/views/select_dialogs.h"
#include "stats/views/zone_windows.h"

namespace kelvo::stats_views {

namespace {

struct ModeAndBand {
  int mode, band;
};

std::optional<ModeAndBand> SelectModeAndBand(const StatsContext& ctx, const std::string& title) {
  Selection mode = ModeSelectDialog(ctx.app, title, ctx.names);
  if (!mode.Accepted()) return std::nullopt;
  Selection band = BandSelectDialog(ctx.app, title, ctx.names);
  if (!band.Accepted()) return std::nullopt;
  return ModeAndBand{mode.value, band.value};
}

}  // namespace

void ZoneCqCommand(const StatsContext& ctx) {
  auto chosen = SelectModeAndBand(ctx, "Zone CQ");
  if (!chosen) return;
  const stats::ZoneFigures figures =
      stats::ComputeZoneFigures(ctx.summary, stats::ZoneKind::Cq, chosen->mode, chosen->band);
  ZoneCqWindow window(figures, ctx.names);
  if (ctx.app.ExecDialog(window) == tui::cmOK && ctx.reports) ctx.reports->ZoneCqReport(figures);
}

void ZoneItuCommand(const StatsContext& ctx) {
  auto chosen = SelectModeAndBand(ctx, "Zone ITU");
  if (!chosen) return;
  const stats::ZoneFigures figures =
      stats::ComputeZoneFigures(ctx.summary, stats::ZoneKind::Itu, chosen->mode, chosen->band);
  int page = 0;
  for (;;) {
    tui::Command command;
    {
      ZoneItuWindow window(figures, ctx.names, page);
      command = ctx.app.ExecDialog(window);
    }
    if (command == cmStatsNext) {
      page = stats::NextSelection(page + 1, 3) - 1;
    } else if (command == tui::cmOK) {
      if (ctx.reports) ctx.reports->ZoneItuReport(figures);
    } else {
      return;
    }
  }
}

void LogSummaryCommand(const StatsContext& ctx) {
  Selection chosen = ModeSelectDialog(ctx.app, "DXCC", ctx.names);
  if (!chosen.Accepted()) return;
  int mode = chosen.value;
  for (;;) {
    const stats::LogSummaryFigures figures = stats::ComputeLogSummaryFigures(ctx.summary, mode);
    tui::Command command;
    {
      LogSummaryWindow window(figures, ctx.names);
      command = ctx.app.ExecDialog(window);
    }
    if (command == cmStatsNext) {
      mode = stats::NextSelection(mode, stats::kModeMix);
    } else if (command == tui::cmOK) {
      if (ctx.reports) ctx.reports->LogSummaryReport(figures);
    } else {
      return;
    }
  }
}

}  // namespace kelvo::stats_views

/*
 * Runs the Summary menu's commands: each asks for its selections, computes figures from the
 * summary and shows them in a modal window. The command that closes the window steers what
 * follows: cmStatsNext moves to another mode, band or page, cmOK prints if there are reports, and
 * anything else ends the command. Four commands share SteppingLoop; the zone commands run their
 * windows themselves because one shows a single window and the other turns pages over fixed
 * figures.
 */
#include "stats/views/stats_commands.h"

#include <optional>
#include <string>

#include "stats/views/continent_window.h"
#include "stats/views/log_summary_window.h"
#include "stats/views/select_dialogs.h"
#include "stats/views/totals_windows.h"
#include "stats/views/zone_windows.h"

namespace kelvo::stats_views {

namespace {

struct ModeAndBand {
  int mode, band;
};

// Cancelling either selector gives nullopt, so the caller stops before any figures are computed.
std::optional<ModeAndBand> SelectModeAndBand(const StatsContext& ctx, const std::string& title) {
  Selection mode = ModeSelectDialog(ctx.app, title, ctx.names);
  if (!mode.Accepted()) return std::nullopt;
  Selection band = BandSelectDialog(ctx.app, title, ctx.names);
  if (!band.Accepted()) return std::nullopt;
  return ModeAndBand{mode.value, band.value};
}

// Shows the window for `selection` until Escape: the next selection
// (wrapping after `last`) on the third button, the same one after Print.
template <typename Window, typename Compute, typename Print>
void SteppingLoop(const StatsContext& ctx, int selection, int last, Compute compute, Print print) {
  for (;;) {
    // The figures are computed anew on each pass, also after Print, but the report gets the very
    // figures the closed window showed.
    const auto figures = compute(selection);
    tui::Command command;
    {
      // The inner block destroys the window before a report runs or the next window is built.
      Window window(figures, ctx.names);
      command = ctx.app.ExecDialog(window);
    }
    if (command == cmStatsNext) {
      selection = stats::NextSelection(selection, last);
    } else if (command == tui::cmOK) {
      if (ctx.reports) print(*ctx.reports, figures);
    } else {
      return;
    }
  }
}

}  // namespace

void ZoneCqCommand(const StatsContext& ctx) {
  auto chosen = SelectModeAndBand(ctx, "Zone CQ");
  if (!chosen) return;
  const stats::ZoneFigures figures =
      stats::ComputeZoneFigures(ctx.summary, stats::ZoneKind::Cq, chosen->mode, chosen->band);
  ZoneCqWindow window(figures, ctx.names);
  // There is no loop here: any command closes the window for good, and Print adds the report on
  // the way out.
  if (ctx.app.ExecDialog(window) == tui::cmOK && ctx.reports) ctx.reports->ZoneCqReport(figures);
}

void ZoneItuCommand(const StatsContext& ctx) {
  auto chosen = SelectModeAndBand(ctx, "Zone ITU");
  if (!chosen) return;
  // Computed once before the loop, so all three pages show parts of the same figures.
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
      // Pages count from 0 but NextSelection from 1, hence the shift: page 0 becomes 1, and page 2
      // goes in as 3, wraps to 1 and comes out as page 0.
      page = stats::NextSelection(page + 1, 3) - 1;
    } else if (command == tui::cmOK) {
      if (ctx.reports) ctx.reports->ZoneItuReport(figures, page);
    } else {
      return;
    }
  }
}

void LogSummaryCommand(const StatsContext& ctx) {
  Selection chosen = ModeSelectDialog(ctx.app, "DXCC", ctx.names);
  if (!chosen.Accepted()) return;
  // `last` is Mix, which is also the selector's preselected item, so Next Mode from there wraps
  // round to mode 1.
  SteppingLoop<LogSummaryWindow>(
      ctx, chosen.value, stats::kModeMix,
      [&](int mode) { return stats::ComputeLogSummaryFigures(ctx.summary, mode); },
      [](StatsReports& r, const stats::LogSummaryFigures& f) { r.LogSummaryReport(f); });
}

void BandSummaryCommand(const StatsContext& ctx) {
  Selection chosen = ModeSelectDialog(ctx.app, "Band Summary", ctx.names);
  if (!chosen.Accepted()) return;
  SteppingLoop<BandTotalsWindow>(
      ctx, chosen.value, stats::kModeMix,
      [&](int mode) { return stats::ComputeBandTotals(ctx.summary, mode); },
      [](StatsReports& r, const stats::TotalsFigures& f) { r.BandSummaryReport(f); });
}

void ModeSummaryCommand(const StatsContext& ctx) {
  Selection chosen = BandSelectDialog(ctx.app, "Mode Summary", ctx.names);
  if (!chosen.Accepted()) return;
  // Here the band is stepped instead of the mode, with All as the last one before the wrap.
  SteppingLoop<ModeTotalsWindow>(
      ctx, chosen.value, stats::kBandAll,
      [&](int band) { return stats::ComputeModeTotals(ctx.summary, band); },
      [](StatsReports& r, const stats::TotalsFigures& f) { r.ModeSummaryReport(f); });
}

void ContinentSummaryCommand(const StatsContext& ctx) {
  Selection mode = ModeSelectDialog(ctx.app, "Continent Summary", ctx.names);
  if (!mode.Accepted()) return;
  Selection continent = ContinentSelectDialog(ctx.app, "Continent Summary");
  if (!continent.Accepted()) return;
  // The loop steps only the mode; the lambda reads the continent from this function's variable,
  // which outlives the loop.
  SteppingLoop<ContinentWindow>(
      ctx, mode.value, stats::kModeMix,
      [&](int m) { return stats::ComputeContinentFigures(ctx.summary, continent.value, m); },
      [](StatsReports& r, const stats::ContinentFigures& f) { r.ContinentReport(f); });
}

}  // namespace kelvo::stats_views

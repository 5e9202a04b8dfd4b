// The statistics commands of the Summary menu: the selectors, then the
// figures, then the window loop. Print hands the figures just computed to
// the reports, when the caller gives them.
#pragma once

#include <string>

#include "setup/band_mode_tables.h"
#include "stats/award_list.h"
#include "stats/station_search.h"
#include "stats/stats_figures.h"
#include "stats/us_states_award.h"
#include "summary/log_summary.h"
#include "tui/application.h"

namespace kelvo::stats_views {

// The printed reports of the windows; each is called after its window
// has closed, with the figures the window showed.
class StatsReports {
 public:
  virtual ~StatsReports() = default;
  virtual void ZoneCqReport(const stats::ZoneFigures& figures) = 0;
  // `page` 0..2: the window's page of 30 zones.
  virtual void ZoneItuReport(const stats::ZoneFigures& figures, int page) = 0;
  virtual void LogSummaryReport(const stats::LogSummaryFigures& figures) = 0;
  virtual void BandSummaryReport(const stats::TotalsFigures& figures) = 0;
  virtual void ModeSummaryReport(const stats::TotalsFigures& figures) = 0;
  virtual void ContinentReport(const stats::ContinentFigures& figures) = 0;
  virtual void CountryStatsReport(const CountryCounts& country, bool confirmed) = 0;
  virtual void StationsListReport(const std::string& searchText,
                                  const stats::StationSlots& slots) = 0;
  // The award windows' reports, over the whole list.
  virtual void AwardListReport(const stats::AwardList& list, const std::string& awardName,
                               int mode) = 0;
  virtual void StateListReport(const stats::StateMarks& marks, int mode) = 0;
  virtual void StateRecordsReport(const stats::StateTables& tables, int mode) = 0;
};

struct StatsContext {
  tui::Application& app;
  const LogSummary& summary;
  const NameLists& names;
  StatsReports* reports = nullptr;  // none: Print only closes (and reopens)
};

// "Zone CQ": mode and band selectors, then the CQ zone window once.
void ZoneCqCommand(const StatsContext& ctx);
// "Zone ITU": mode and band selectors, then the ITU zone window from page
// 0; Next 30 pages on, Print reopens the same page, Escape ends.
void ZoneItuCommand(const StatsContext& ctx);
// "Log Summary": the mode selector titled "DXCC", then the log summary
// window, recomputed at every showing; Next Mode steps the mode.
void LogSummaryCommand(const StatsContext& ctx);
// "Band": the mode selector, then the totals per band; Next Mode steps the
// mode, Print reopens the same mode.
void BandSummaryCommand(const StatsContext& ctx);
// "Mode": the band selector, then the totals per mode; Next Band steps the
// band 1..14.
void ModeSummaryCommand(const StatsContext& ctx);
// "Continent WKD/CFM": the mode and the continent selectors, then the
// continent window; Next Mode steps the mode, the continent stays.
void ContinentSummaryCommand(const StatsContext& ctx);

}  // namespace kelvo::stats_views

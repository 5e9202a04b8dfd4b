// The one-page reports of the statistics windows and the great-circle
// window: each lays out the figures its window showed, as the window showed
// them (stats/figure_text.h), and never recomputes them. Each builder
// returns the page's lines; PrintReport puts them on one page and sends it.
#pragma once

#include <string>
#include <vector>

#include "geo/great_circle.h"
#include "print/print_job.h"
#include "setup/band_mode_tables.h"
#include "stats/station_search.h"
#include "stats/stats_figures.h"
#include "summary/log_summary.h"

namespace kelvo::print {

using ReportLines = std::vector<std::string>;

// What every report heading names.
struct ReportHeading {
  const NameLists& names;
  std::string ownCall;
  std::string logFileName;
  std::string reportDate;  // ReportDate() of the day the report starts
};

ReportLines ZoneCqReportLines(const stats::ZoneFigures& figures, const ReportHeading& heading);
// The zones of the window's page 0..2: 30 * page + 1 to 30 * page + 30.
ReportLines ZoneItuReportLines(const stats::ZoneFigures& figures, int page,
                               const ReportHeading& heading);
ReportLines LogSummaryReportLines(const stats::LogSummaryFigures& figures,
                                  const ReportHeading& heading);
// The totals per mode for one band selection, and per band for one mode.
ReportLines ModeSummaryReportLines(const stats::TotalsFigures& figures,
                                   const ReportHeading& heading);
ReportLines BandSummaryReportLines(const stats::TotalsFigures& figures,
                                   const ReportHeading& heading);
ReportLines ContinentReportLines(const stats::ContinentFigures& figures,
                                 const ReportHeading& heading);
ReportLines CountryStatsReportLines(const CountryCounts& country, bool confirmed,
                                    const ReportHeading& heading);
ReportLines StationsListReportLines(const std::string& searchText, const stats::StationSlots& slots,
                                    const ReportHeading& heading);
ReportLines GreatCircleReportLines(const GreatCircleData& data);

// The smallest page a one-page report is printed on (a shorter page than
// the report's lines prints its first LinesPerPage lines).
constexpr int kReportPageMinimum = 1;

// Puts the lines on an empty page and sends it, always as one page: lines
// beyond LinesPerPage are not printed.
PrintResult PrintReport(PrintJob& job, const ReportLines& lines);

}  // namespace kelvo::print

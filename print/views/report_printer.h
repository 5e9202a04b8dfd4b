// The printer of the statistics and award windows' reports, and of the
// great-circle report: each report is one print job on the setup's port,
// headed with the own call, the logbook's name and the day it is printed.
#pragma once

#include <functional>
#include <string>

#include "geo/great_circle.h"
#include "logbook/logbook_file.h"
#include "platform/clock.h"
#include "print/reports.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"
#include "stats/views/stats_commands.h"
#include "tui/application.h"

namespace kelvo::print_views {

class ReportPrinter : public stats_views::StatsReports {
 public:
  // Everything is read when a report is printed, never stored.
  ReportPrinter(tui::Application& app, const SetupData& setup, std::string programDirectory,
                const LogBookFile& log, const NameLists& names, const Clock& clock);

  void ZoneCqReport(const stats::ZoneFigures& figures) override;
  void ZoneItuReport(const stats::ZoneFigures& figures, int page) override;
  void LogSummaryReport(const stats::LogSummaryFigures& figures) override;
  void BandSummaryReport(const stats::TotalsFigures& figures) override;
  void ModeSummaryReport(const stats::TotalsFigures& figures) override;
  void ContinentReport(const stats::ContinentFigures& figures) override;
  void CountryStatsReport(const CountryCounts& country, bool confirmed) override;
  void StationsListReport(const std::string& searchText, const stats::StationSlots& slots) override;
  // Behind "I Am Printing.  Please Wait..."; the state records without it.
  void AwardListReport(const stats::AwardList& list, const std::string& awardName,
                       int mode) override;
  void StateListReport(const stats::StateMarks& marks, int mode) override;
  void StateRecordsReport(const stats::StateTables& tables, int mode) override;

  void GreatCircleReport(const GreatCircleData& data);

 private:
  print::ReportHeading Heading() const;
  void OnePage(const std::vector<std::string>& lines);
  void List(const std::vector<std::string>& heading,
            const std::function<std::vector<std::string>()>& body, bool wait);

  tui::Application& app_;
  const SetupData& setup_;
  std::string programDirectory_;
  const LogBookFile& log_;
  const NameLists& names_;
  const Clock& clock_;
};

}  // namespace kelvo::print_views

/*
 * Prints the reports requested by the windows, each as a job of its own. One-page reports have
 * their lines built first and then go through OnePage; list reports go through List, which takes
 * the heading ready but the body as a callable. Both open the port named in the setup and test the
 * page length before printing, and the notifier goes to the job in both cases.
 */
#include "print/views/report_printer.h"

#include <optional>

#include "print/list_reports.h"
#include "print/report_date.h"
#include "print/reports.h"
#include "ui/notice_box.h"
#include "ui/wait_window.h"

namespace kelvo::print_views {

namespace {
constexpr const char* kPrintingText = "\n\nI Am Printing.  Please Wait...\n";
}  // namespace

ReportPrinter::ReportPrinter(tui::Application& app, const SetupData& setup,
                             std::string programDirectory, const LogBookFile& log,
                             const NameLists& names, const Clock& clock)
    : app_(app),
      setup_(setup),
      programDirectory_(std::move(programDirectory)),
      log_(log),
      names_(names),
      clock_(clock) {}

// The lines are complete when this is called, so a page that is refused costs nothing but their
// layout. No wait window is shown, and PrintReport sends the single page, with no EndJob after it.
void ReportPrinter::OnePage(const std::vector<std::string>& lines) {
  ui::NoticeNotifier notifier(app_);
  print::PrintJob job(setup_.printer, print::SetupPrinterPort(setup_.printer, programDirectory_),
                      notifier);
  if (job.PageHolds(print::kReportPageMinimum, "A report")) print::PrintReport(job, lines);
}

// The body is a callable so that its lines are built after the page test has passed and, with wait
// set, while the wait window is up. The notifier comes before the job that is given it.
void ReportPrinter::List(const std::vector<std::string>& heading,
                         const std::function<std::vector<std::string>()>& body, bool wait) {
  ui::NoticeNotifier notifier(app_);
  print::PrintJob job(setup_.printer, print::SetupPrinterPort(setup_.printer, programDirectory_),
                      notifier);
  if (!job.PageHolds(print::kListPageMinimum, "A list")) return;
  ui::WaitWindowSlot slot(app_);
  std::optional<ui::WaitWindowGuard> shown;
  if (wait) shown.emplace(slot, kPrintingText);
  // The call to body() happens here, inside the lifetime of the guard; building the lines earlier
  // would leave the user without the window during that work.
  print::PrintListReport(job, heading, body());
  job.EndJob();
}

// Reads the clock at each call, so a report carries the date on which it was started even if the
// program has been running since the day before.
print::ReportHeading ReportPrinter::Heading() const {
  return {names_, setup_.ownCall.OwnCall, log_.LogFileName(), print::ReportDate(clock_.Now())};
}

void ReportPrinter::ZoneCqReport(const stats::ZoneFigures& f) {
  OnePage(print::ZoneCqReportLines(f, Heading()));
}
void ReportPrinter::ZoneItuReport(const stats::ZoneFigures& f, int page) {
  OnePage(print::ZoneItuReportLines(f, page, Heading()));
}
void ReportPrinter::LogSummaryReport(const stats::LogSummaryFigures& f) {
  OnePage(print::LogSummaryReportLines(f, Heading()));
}
void ReportPrinter::BandSummaryReport(const stats::TotalsFigures& f) {
  OnePage(print::BandSummaryReportLines(f, Heading()));
}
void ReportPrinter::ModeSummaryReport(const stats::TotalsFigures& f) {
  OnePage(print::ModeSummaryReportLines(f, Heading()));
}
void ReportPrinter::ContinentReport(const stats::ContinentFigures& f) {
  OnePage(print::ContinentReportLines(f, Heading()));
}
void ReportPrinter::CountryStatsReport(const CountryCounts& country, bool confirmed) {
  OnePage(print::CountryStatsReportLines(country, confirmed, Heading()));
}
void ReportPrinter::StationsListReport(const std::string& text, const stats::StationSlots& slots) {
  OnePage(print::StationsListReportLines(text, slots, Heading()));
}
// The one report here without a heading: it names no call sign, log file or date.
void ReportPrinter::GreatCircleReport(const GreatCircleData& data) {
  OnePage(print::GreatCircleReportLines(data));
}

void ReportPrinter::AwardListReport(const stats::AwardList& list, const std::string& awardName,
                                    int mode) {
  // The heading is computed at once and the body later. The lambda refers to the caller's list,
  // which stays valid because List calls it before returning.
  List(
      print::AwardListHeading(list, awardName, mode, Heading()),
      [&] { return print::AwardListBody(list); }, true);
}
void ReportPrinter::StateListReport(const stats::StateMarks& marks, int mode) {
  List(
      print::StateListHeading(marks, mode, Heading()), [&] { return print::StateListBody(marks); },
      true);
}
void ReportPrinter::StateRecordsReport(const stats::StateTables& tables, int mode) {
  List(
      print::StateRecordsHeading(mode, Heading()),
      [&] {
        // Unlike the other two list bodies, this one is also given the log, besides the tables and
        // the mode.
        return print::StateRecordsBody(tables, mode, print::PrintSource{log_, {}});
      },
      false);
}

}  // namespace kelvo::print_views

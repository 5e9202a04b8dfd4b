// One print job: the page buffer (PrintLines, with LineCounter the number
// of the next free line), the page output (PrintPage) and the connection to
// the printer port, opened at the job's first page and closed when the job
// ends. Every page goes out as exactly LinesPerPage lines, each followed by
// CR LF, without form feed; with PrintWidth 0 each line is cut to its first
// 80 characters, control bytes counted.
//
// Where the job departs from the old page output: a destination that cannot
// be opened or written is reported once (a "Printer" notice naming the
// port, the destination and why) and stops the job, instead of dropping the
// page without a word; and a page length too short for what a job prints is
// refused before anything is printed (PageHolds).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/notifier.h"
#include "platform/printer_port.h"
#include "registry/help_contexts.h"
#include "setup/setup_data.h"

namespace kelvo::print {

constexpr int kPrintLineCount = 100;
constexpr std::size_t kPrintLineWidth = 132;  // each line a ShortStr[132]
constexpr int kMaxLinesPerPage = kPrintLineCount - 1;

// What PrintPage tells its producer. GoOn and Cancelled are the old result
// word (10, 11); Stopped means the printer failed and the job is over.
enum class PrintResult { GoOn = 10, Cancelled = 11, Stopped = 12 };

class PrintLines {
 public:
  int LineCounter() const { return lineCounter_; }
  // Stores the line (cut to 132 characters) as line LineCounter, which then
  // grows by one. Beyond line 100 nothing is stored.
  void Put(std::string_view line);
  // Line n, 1..100.
  const std::string& Line(int n) const { return lines_[static_cast<std::size_t>(n - 1)]; }
  // Empties every line; LineCounter 1.
  void Empty();

 private:
  std::array<std::string, kPrintLineCount> lines_;
  int lineCounter_ = 1;
};

// The port a job prints on: its name (for the operator) and destination.
struct PrinterPort {
  std::string name;
  PrinterTarget target;
};

// The destination of the setup's port, from the environment.
PrinterPort SetupPrinterPort(const PrinterSetup& printer, const std::string& programDirectory);

class PrintJob {
 public:
  // `notifier` asks for each sheet (page feed) and reports failures.
  PrintJob(const PrinterSetup& printer, PrinterPort port, Notifier& notifier);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  PrintLines& Lines() { return lines_; }
  int LineCounter() const { return lines_.LineCounter(); }
  void Put(std::string_view line) { lines_.Put(line); }
  int LinesPerPage() const { return linesPerPage_; }

  // True when a page of LinesPerPage lines (at most 99) holds `needed`
  // lines; otherwise a "Printer" notice says what `what` needs and the job
  // is stopped before it has printed anything.
  bool PageHolds(int needed, std::string_view what);

  // Sends the page (lines 1..LinesPerPage, after the operator inserted the
  // sheet when PaperFeed is 1) and leaves an empty page behind, whether it
  // was printed, cancelled or the printer failed.
  PrintResult PrintPage();

  // Closes the connection; a destination that fails only now (a command
  // that ends with an error) is reported here. Called by the destructor.
  void EndJob();

  bool Stopped() const { return stopped_; }
  int PagesSent() const { return pagesSent_; }

 private:
  bool SendPage();
  void Fail(const std::string& why);

  PrintLines lines_;
  int linesPerPage_;
  bool cutTo80_;
  bool pageFeed_;
  bool wide_;
  PrinterPort port_;
  Notifier& notifier_;
  std::unique_ptr<PrinterOutput> output_;
  std::string page_;
  bool stopped_ = false;
  int pagesSent_ = 0;
};

}  // namespace kelvo::print

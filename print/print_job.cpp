/*
 * Collects lines into a page buffer and sends full pages to the printer port. Producers call
 * PageHolds, then Put lines and call PrintPage, which asks for a sheet if the setup wants it and
 * hands the page to SendPage. A failure goes through Fail, which sets stopped_; after that
 * PrintPage sends nothing more and just empties the buffer.
 */
#include "print/print_job.h"

#include "platform/notice_lines.h"
#include "print/printer_outputs.h"
#include "setup/value_tables.h"

namespace kelvo::print {

void PrintLines::Put(std::string_view line) {
  // The counter stops at 101, one past the last line, and further lines are dropped.
  if (lineCounter_ > kPrintLineCount) return;
  lines_[static_cast<std::size_t>(lineCounter_ - 1)].assign(line.substr(0, kPrintLineWidth));
  ++lineCounter_;
}

void PrintLines::Empty() {
  for (int n = 1; n < lineCounter_ && n <= kPrintLineCount; ++n)
    lines_[static_cast<std::size_t>(n - 1)].clear();
  lineCounter_ = 1;
}

PrinterPort SetupPrinterPort(const PrinterSetup& printer, const std::string& programDirectory) {
  std::string name(NameAt(PrinterPortNames, printer.PrinterPort));
  if (name.empty()) name = std::string(PrinterPortNames[0]);
  return {name, PrinterPortTargetFromEnvironment(name, programDirectory)};
}

PrintJob::PrintJob(const PrinterSetup& printer, PrinterPort port, Notifier& notifier)
    : linesPerPage_(printer.LinesPerPage),
      cutTo80_(printer.PrintWidth == 0),
      pageFeed_(printer.PaperFeed == 1),
      wide_(printer.PrintWidth == 1),
      port_(std::move(port)),
      notifier_(notifier) {}

PrintJob::~PrintJob() { EndJob(); }

bool PrintJob::PageHolds(int needed, std::string_view what) {
  // A job stopped earlier is refused without a second notice.
  if (stopped_) return false;
  std::string text;
  if (linesPerPage_ > kMaxLinesPerPage) {
    text = "Lines Per Page Too Large~~At most " + std::to_string(kMaxLinesPerPage) +
           " lines make a page;~the printer setup gives " + std::to_string(linesPerPage_) + "~";
  } else if (linesPerPage_ < needed) {
    text = "Lines Per Page Too Small~~" + std::string(what) + " needs " + std::to_string(needed) +
           " lines per page;~the printer setup gives " + std::to_string(linesPerPage_) + "~";
  } else {
    return true;
  }
  notifier_.Notify("Printer", text, hcPageTooShort);
  stopped_ = true;
  return false;
}

PrintResult PrintJob::PrintPage() {
  PrintResult result = PrintResult::GoOn;
  if (stopped_) {
    result = PrintResult::Stopped;
  } else {
    if (pageFeed_ && notifier_.Notify("Printer", "Please Insert Page~", hcInsertPage) != kNoticeOk)
      result = PrintResult::Cancelled;
    if (result == PrintResult::GoOn && !SendPage()) result = PrintResult::Stopped;
  }
  // Reached on every path, so the producer finds LineCounter at 1 and knows to put its heading
  // again.
  lines_.Empty();
  return result;
}

bool PrintJob::SendPage() {
  std::string why;
  // The port is opened by the first page really sent, so a job without pages leaves the
  // destination untouched.
  if (!output_) {
    output_ = MakePrinterOutput(port_.target, linesPerPage_, wide_);
    if (!output_->Open(why)) {
      output_.reset();
      Fail(why);
      return false;
    }
  }
  page_.clear();
  for (int n = 1; n <= linesPerPage_; ++n) {
    // Lines from LineCounter on go out empty: with the counter at 31 and 66 lines per page, 30
    // lines of text and 36 empty ones.
    const std::string_view line =
        n < lines_.LineCounter() ? std::string_view(lines_.Line(n)) : std::string_view();
    page_.append(cutTo80_ ? line.substr(0, 80) : line);
    page_.append("\r\n");
  }
  if (!output_->Write(page_, why)) {
    Fail(why);
    return false;
  }
  ++pagesSent_;
  return true;
}

void PrintJob::EndJob() {
  // There is no output after Fail or an earlier EndJob, so a further call, such as the
  // destructor's, does nothing.
  if (!output_) return;
  std::string why;
  const bool closed = output_->Close(why);
  output_.reset();
  if (!closed && !stopped_) Fail(why);
}

void PrintJob::Fail(const std::string& why) {
  stopped_ = true;
  // Drops the output without Close; a PdfPrinter then discards what it had not yet written.
  output_.reset();
  // The destination and the reason are as long as the operator and the
  // system made them: broken into lines the notice box holds.
  notifier_.Notify("Printer",
                   "Cannot Print on " + port_.name + "~~" + NoticeLines(port_.target.Describe()) +
                       NoticeLines(why),
                   hcPrinterFailed);
}

}  // namespace kelvo::print

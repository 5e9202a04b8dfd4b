/*
 * Chooses contacts from the logbook and prints them through PrintLogLine, which starts and sends
 * pages as the job's LineCounter demands. The commands first ask LogFits, then walk a range, the
 * whole logbook or a set of chosen numbers. What is left on the last page is sent at the end,
 * since PrintLogLine sends full pages only.
 */
#include "print/log_print.h"

#include "checks/field_checks.h"
#include "print/log_layout.h"

namespace kelvo::print {

namespace {

// Sends a partly filled last page unless the job is over.
void FinishJob(PrintJob& job, PrintResult result) {
  // After a cancelled or failed page the buffer is already empty, and a counter of 1 means there
  // is nothing left to send.
  if (job.LineCounter() > 1 && result == PrintResult::GoOn) job.PrintPage();
}

// The contacts of the whole logbook that `take` accepts, from a new page.
PrintResult PrintWhere(PrintJob& job, const LogPrint& print,
                       const std::function<bool(const EntryForm&)>& take) {
  PrintResult result = PrintResult::GoOn;
  ForEachContact(print.source, 1, print.source.log.NextRecordNo() - 1,
                 [&](const EntryForm& form, std::int32_t n) {
                   if (take(form)) result = PrintLogLine(job, print, form, n);
                   return result == PrintResult::GoOn;
                 });
  FinishJob(job, result);
  return result;
}

// One run over the logbook per band (mode) number 1..count.
void PrintByNumber(PrintJob& job, const LogPrint& print, int count,
                   std::uint8_t CheckState::*number, bool bandRun) {
  if (!LogFits(job)) return;
  // Each number reads the whole logbook again. PrintWhere sends its partly filled page at the end,
  // so the next number starts a new one; a number without contacts prints nothing.
  for (int k = 1; k <= count; ++k) {
    CheckState checks;
    const PrintResult result = PrintWhere(job, print, [&](const EntryForm& form) {
      if (bandRun)
        CheckFreq(form.freq, print.bands, checks);
      else
        CheckMode(form.mode, print.names, checks);
      // The member pointer selects CurrentBand or CurrentMode. Passes count from 1, so a value of
      // 0 falls into none of them.
      return checks.*number == k;
    });
    if (result != PrintResult::GoOn) return;
  }
}

}  // namespace

bool LogFits(PrintJob& job) { return job.PageHolds(kLogPageMinimum, "The log"); }

void PrintLogHeader(PrintJob& job, const LogPrint& print) {
  for (const std::string& line : LogHeaderLines(print.ownCall, print.logFileName)) job.Put(line);
}

PrintResult PrintLogLine(PrintJob& job, const LogPrint& print, const EntryForm& form,
                         std::int32_t recordNo) {
  if (job.LineCounter() == 1) PrintLogHeader(job, print);
  job.Put(LogLine(form, recordNo));
  if (!form.remark.empty()) job.Put(LogRemarkLine(form));
  if (job.LineCounter() >= job.LinesPerPage()) return job.PrintPage();
  return PrintResult::GoOn;
}

void PrintLogRange(PrintJob& job, const LogPrint& print, std::int32_t start, std::int32_t end) {
  if (!LogFits(job)) return;
  PrintResult result = PrintResult::GoOn;
  ForEachContact(print.source, start, end, [&](const EntryForm& form, std::int32_t n) {
    result = PrintLogLine(job, print, form, n);
    return result == PrintResult::GoOn;
  });
  FinishJob(job, result);
}

void PrintLogByQsl(PrintJob& job, const LogPrint& print, QslReceivedFilter filter) {
  if (!LogFits(job)) return;
  // A contact whose field holds neither Y nor N is in neither list.
  const char* wanted = filter == QslReceivedFilter::Confirmed ? "Y" : "N";
  PrintWhere(job, print, [&](const EntryForm& form) { return form.qslReceived == wanted; });
}

void PrintLogSelected(PrintJob& job, const LogPrint& print, const SelectedNumbers& numbers) {
  if (!LogFits(job)) return;
  EntryForm form;
  for (std::int32_t n : ChosenContacts(numbers, print.source.log.NextRecordNo())) {
    // The result of PrintLogLine is not looked at, so a cancelled page loses its contacts but the
    // run continues.
    if (job.Stopped()) return;
    if (ReadContactForm(print.source, n, form)) PrintLogLine(job, print, form, n);
  }
  if (job.LineCounter() > 1 && !job.Stopped()) job.PrintPage();
}

void PrintLogByBand(PrintJob& job, const LogPrint& print) {
  PrintByNumber(job, print, kBandCount, &CheckState::CurrentBand, true);
}

void PrintLogByMode(PrintJob& job, const LogPrint& print) {
  PrintByNumber(job, print, kModeCount, &CheckState::CurrentMode, false);
}

}  // namespace kelvo::print

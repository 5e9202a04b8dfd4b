/*
 * Puts QSL cards or labels into a print job and sends a page whenever the next one would not fit.
 * The range and by-QSL commands share one filtered pass over the log, while the selected contacts
 * have their own loop that ignores the QSL flags. Both paths check first that the page can hold a
 * single item, and send a partly filled last page themselves.
 */
#include "print/card_print.h"

#include "print/card_layout.h"

namespace kelvo::print {

namespace {

PrintResult PrintOne(PrintJob& job, const CardPrint& print, const EntryForm& form) {
  return print.kind == CardKind::Card ? PrintQslCard(job, form, print.setup)
                                      : PrintQslLabel(job, form, print.setup);
}

// The contacts first..last whose card is unsent and that `take` accepts,
// until a page is cancelled; then the last page.
void PrintUnsent(PrintJob& job, const CardPrint& print, std::int32_t first, std::int32_t last,
                 const std::function<bool(const EntryForm&)>& take) {
  if (!CardsFit(job, print)) return;
  PrintResult result = PrintResult::GoOn;
  ForEachContact(print.source, first, last, [&](const EntryForm& form, std::int32_t) {
    // A skipped contact leaves result at GoOn, so only a page that did not go through ends the
    // pass.
    if (form.qslSent == "N" && take(form)) result = PrintOne(job, print, form);
    return result == PrintResult::GoOn;
  });
  if (job.LineCounter() > 1 && result == PrintResult::GoOn) job.PrintPage();
}

}  // namespace

PrintResult PrintQslCard(PrintJob& job, const EntryForm& form, const SetupData& setup) {
  for (const std::string& line : QslCardLines(form, setup)) job.Put(line);
  // With 66 lines per page, a counter of 47 sends the page (47 + 23 = 70), while 24 leaves room
  // for another card.
  if (job.LineCounter() + kQslCardLines > job.LinesPerPage()) return job.PrintPage();
  return PrintResult::GoOn;
}

PrintResult PrintQslLabel(PrintJob& job, const EntryForm& form, const SetupData& setup) {
  const std::vector<std::string> lines = QslLabelLines(form, setup);
  for (const std::string& line : lines) job.Put(line);
  // The line count equals LabelHeight, the same height CardsFit tests.
  if (job.LineCounter() + static_cast<int>(lines.size()) > job.LinesPerPage())
    return job.PrintPage();
  return PrintResult::GoOn;
}

bool CardsFit(PrintJob& job, const CardPrint& print) {
  return print.kind == CardKind::Card ? job.PageHolds(kQslCardLines, "A QSL card")
                                      : job.PageHolds(LabelHeight(print.setup.printer), "A label");
}

void PrintCardRange(PrintJob& job, const CardPrint& print, std::int32_t start, std::int32_t end) {
  PrintUnsent(job, print, start, end, [](const EntryForm&) { return true; });
}

void PrintCardsByQsl(PrintJob& job, const CardPrint& print, bool confirmed) {
  const char* wanted = confirmed ? "Y" : "N";
  // The last contact is one below the next free number; when that is 1, the range 1..0 is empty
  // and nothing is visited.
  PrintUnsent(job, print, 1, print.source.log.NextRecordNo() - 1,
              [&](const EntryForm& form) { return form.qslReceived == wanted; });
}

void PrintCardsSelected(PrintJob& job, const CardPrint& print, const SelectedNumbers& numbers) {
  if (!CardsFit(job, print)) return;
  EntryForm form;
  for (std::int32_t n : ChosenContacts(numbers, print.source.log.NextRecordNo())) {
    if (job.Stopped()) return;
    // PrintOne's result is dropped on purpose: a cancelled page does not end this loop, only
    // Stopped does. Contacts that cannot be read are skipped.
    if (ReadContactForm(print.source, n, form)) PrintOne(job, print, form);
  }
  if (job.LineCounter() > 1 && !job.Stopped()) job.PrintPage();
}

}  // namespace kelvo::print

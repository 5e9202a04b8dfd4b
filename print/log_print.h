// The log print: the contact lines of the printed log, page by page under
// the log heading, and the contacts each log print command takes.
#pragma once

#include <cstdint>
#include <string>

#include "logbook/entry_form.h"
#include "print/contact_reader.h"
#include "print/print_job.h"
#include "print/selected_numbers.h"
#include "setup/band_mode_tables.h"

namespace kelvo::print {

// The heading and the smallest page: the heading, a contact and its remark.
constexpr int kLogPageMinimum = 7;

struct LogPrint {
  PrintSource source;
  std::string ownCall;
  std::string logFileName;
  const BandTable& bands;
  const NameLists& names;
};

// True when the page holds a log page; refuses the job (a notice) when not.
// Every command below asks first.
bool LogFits(PrintJob& job);

// Puts the five heading lines on the (empty) page.
void PrintLogHeader(PrintJob& job, const LogPrint& print);

// Puts one contact on the page, the heading first when the page is empty,
// and sends the page once it is full: LineCounter >= LinesPerPage after
// the contact. A page holds at most LinesPerPage - 1 filled lines unless a
// contact's remark reaches the last line.
PrintResult PrintLogLine(PrintJob& job, const LogPrint& print, const EntryForm& form,
                         std::int32_t recordNo);

// The commands, each from an empty page to its last page sent. A cancelled
// page (PaperFeed) ends them all but the selected-contacts one, which goes
// on with the remaining numbers; a failed printer ends every one.
enum class QslReceivedFilter { Confirmed, NotConfirmed };

void PrintLogRange(PrintJob& job, const LogPrint& print, std::int32_t start, std::int32_t end);
void PrintLogByQsl(PrintJob& job, const LogPrint& print, QslReceivedFilter filter);
void PrintLogSelected(PrintJob& job, const LogPrint& print, const SelectedNumbers& numbers);
// Band 1..13 (mode 1..6) in turn, each from a new page; a contact belongs to
// the band (mode) the entry checks find for its frequency (mode), and to
// none when they find none.
void PrintLogByBand(PrintJob& job, const LogPrint& print);
void PrintLogByMode(PrintJob& job, const LogPrint& print);

}  // namespace kelvo::print

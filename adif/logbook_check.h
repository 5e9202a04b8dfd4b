// The check of a logbook and its companion files: the header, the sizes of
// the files, every contact's fields and remark reference, and the
// statistics files against a fresh count of the contacts. It reads and
// changes nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "adif/operation_progress.h"
#include "logbook/logbook_file.h"
#include "summary/log_statistics.h"
#include "summary/rebuild_summary.h"
#include "summary/summary_update.h"

namespace kelvo {

struct LogCheckResult {
  std::vector<std::string> problems;  // each one line, most important first
  // What is so but is no damage: figures beyond what the statistics files
  // can hold, statistics that lag behind for a reason the program mends.
  std::vector<std::string> notes;
  std::int64_t contacts = 0;
  std::int64_t deleted = 0;
};

// The statistics files of the logbook as they stand.
struct StoredStatistics {
  const LogSummary& summary;   // as loaded from the files
  RecountReason trust;         // why they cannot be taken as they are (ReasonToRecount)
  bool openElsewhere = false;  // another program has the logbook open for writing
};

// Sizes and header of the files of the logbook at `logPath`, before it is
// opened: a header cut short or without its version stamp, a logbook or
// remark file that ends inside a record, statistics files of the wrong
// size.
void CheckLogBookFiles(const std::string& logPath, LogCheckResult& result);

// The contacts of the open logbook (remark references in range, string
// lengths within their fields, date, time and zones in range) and its
// statistics: `stored` against a fresh count made with `fresh` (whose
// summary the caller has emptied). A figure the files hold at their
// largest value (32767) while the contacts give more is a note, not a
// disagreement. Files that are stale (the stamp says they were not saved
// with the logbook, or an operation was interrupted) are said to be so,
// and their differences are labelled stale; while another program has the
// logbook open they are notes. At most `perKind` lines of one kind are
// listed, then how many more there are.
void CheckLogBookContents(const LogBookFile& log, const StoredStatistics& stored,
                          SummaryContext& fresh, SummaryProgress& progress, LogCheckResult& result,
                          int perKind = 10);

}  // namespace kelvo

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
#include "summary/rebuild_summary.h"
#include "summary/summary_update.h"

namespace kelvo {

struct LogCheckResult {
  std::vector<std::string> problems;  // each one line, most important first
  std::int64_t contacts = 0;
  std::int64_t deleted = 0;
};

// Sizes and header of the files of the logbook at `logPath`, before it is
// opened: a header cut short or without its version stamp, a logbook or
// remark file that ends inside a record, statistics files of the wrong
// size.
void CheckLogBookFiles(const std::string& logPath, LogCheckResult& result);

// The contacts of the open logbook (remark references in range, string
// lengths within their fields, date, time and zones in range) and its
// statistics: `stored` (as loaded from the files) against a fresh count
// made with `fresh` (whose summary the caller has emptied). At most
// `perKind` problems of one kind are listed, then how many more there are.
void CheckLogBookContents(const LogBookFile& log, const LogSummary& stored, SummaryContext& fresh,
                          SummaryProgress& progress, LogCheckResult& result, int perKind = 10);

}  // namespace kelvo

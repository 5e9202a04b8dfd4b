// The two statistics files beside a logbook: "CSU" holds one 341-byte
// CountryCounts record per worked country in list order, "ZSU" the one
// 40560-byte ZoneCounts block.
#pragma once

#include <string>

#include "summary/log_summary.h"

namespace kelvo {

struct SummaryPaths {
  std::string countries;  // the "CSU" file
  std::string zones;      // the "ZSU" file
};

// Replaces the summary with the files' contents. A missing file leaves its
// part empty or zero. Damaged files load what they hold whole: the records
// of a "CSU" file up to its last complete one (a short tail is ignored; a
// length byte beyond its field reads as the whole field), and a "ZSU" file
// shorter than the block gives zeros where it ends early. Nothing is
// reported.
void LoadSummary(LogSummary& summary, const SummaryPaths& paths);

// Writes the countries (end node excluded) and the zone block, each file
// through a temporary file that replaces the old one only when complete, so
// a crash never leaves half a statistics file and the "CSU" file always
// holds exactly the list. Then empties the summary, as when the logbook
// closes. False when a file could not be written (the summary is emptied
// all the same).
bool SaveSummary(LogSummary& summary, const SummaryPaths& paths);

// The same writing without emptying the summary (a long operation that
// keeps the logbook open puts its statistics on disk when it ends).
bool WriteSummary(const LogSummary& summary, const SummaryPaths& paths);

}  // namespace kelvo

// The two statistics files beside a logbook: "CSU" holds one 341-byte
// CountryCounts record per worked country in list order, "ZSU" the one
// 40560-byte ZoneCounts block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "summary/log_summary.h"

namespace kelvo {

struct SummaryPaths {
  std::string countries;  // the "CSU" file
  std::string zones;      // the "ZSU" file
};

// The file of full figures (full_figures.h) that goes with these files:
// the countries file's name with the extension "SFF" (in its case).
std::string FullFiguresPath(const SummaryPaths& paths);

// The bytes of the files. `full` is empty while every count fits the two
// files' cells.
struct SummaryFileBytes {
  std::vector<std::uint8_t> countries;
  std::vector<std::uint8_t> zones;
  std::vector<std::uint8_t> full;
};

// What the files hold; a missing file reads as empty.
SummaryFileBytes ReadSummaryFiles(const SummaryPaths& paths);

// Replaces the summary with the files' contents. A missing file leaves its
// part empty or zero. Damaged files load what they hold whole: the records
// of a "CSU" file up to its last complete one (a short tail is ignored; a
// length byte beyond its field reads as the whole field), and a "ZSU" file
// shorter than the block gives zeros where it ends early. Nothing is
// reported. Full figures that belong to exactly these two files replace
// the counts the cells could not hold; any others are ignored.
void LoadSummaryFiles(LogSummary& summary, const SummaryFileBytes& files);
void LoadSummary(LogSummary& summary, const SummaryPaths& paths);

// The files' bytes for the summary as it stands (counts cut to their
// 16-bit fields), with the full figures when some count does not fit.
// `filesHash`, when given, gets their StatisticsFilesHash (for the stamp),
// worked out as they are made.
SummaryFileBytes EncodeSummaryFiles(const LogSummary& summary, std::uint64_t* filesHash = nullptr);

// Whether the statistics reached the disk, and if not, the file that did
// not.
struct SummarySaveResult {
  bool saved = true;
  std::string failedPath;
};

// The message for statistics that could not be saved, titled "ERROR": the
// file, what failed and what is kept.
std::string SummaryNotSavedText(const SummarySaveResult& result);

// Writes the countries (end node excluded) and the zone block, each file
// through a temporary file that replaces the old one only when complete, so
// a crash never leaves half a statistics file and the "CSU" file always
// holds exactly the list. A file that already holds exactly these bytes is
// left alone. Full figures no longer needed are removed after the two files
// are in place (until then they belong to the old files only, so they are
// never taken for the new ones). The summary is kept.
[[nodiscard]] SummarySaveResult WriteSummary(const LogSummary& summary, const SummaryPaths& paths);
[[nodiscard]] SummarySaveResult WriteSummaryFiles(const SummaryFileBytes& files,
                                                  const SummaryPaths& paths);

// WriteSummary, then empties the summary, as when the logbook closes (the
// summary is emptied whether the files were written or not).
[[nodiscard]] SummarySaveResult SaveSummary(LogSummary& summary, const SummaryPaths& paths);

}  // namespace kelvo

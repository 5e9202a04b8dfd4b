// The stamp of a logbook's statistics: a 32-byte file beside the logbook
// (its name with the extension "SST") that says whether the two statistics
// files can be trusted when the logbook opens. While the logbook is open
// for writing the stamp says "open"; when it closes with both files saved
// it says "closed", with the logbook's number of contacts and a hash of the
// two files. A logbook that opens with a stamp still "open" (the program was
// killed, or a file could not be saved) or with files or a length that no
// longer match has its statistics counted again from its contacts. A
// logbook without a stamp (written by the DOS program) is trusted unless
// its figures contradict each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "summary/summary_files.h"

namespace kelvo {

struct StatisticsStamp {
  bool closed = false;
  std::int32_t contacts = 0;
  std::uint64_t filesHash = 0;
  bool operator==(const StatisticsStamp&) const = default;
};

// The stamp beside the logbook at `logPath`.
std::string StatisticsStampPath(const std::string& logPath);

// nullopt when there is no stamp or it cannot be read whole (a stamp that
// is not one reads as "open").
std::optional<StatisticsStamp> ReadStatisticsStamp(const std::string& path);
// Writes the stamp in place (it is one disk block, so a crash leaves either
// the old or the new one) and syncs it. False when it could not be written.
[[nodiscard]] bool WriteStatisticsStamp(const std::string& path, const StatisticsStamp& stamp);

// A hash of the two files' bytes.
std::uint64_t StatisticsFilesHash(const SummaryFileBytes& files);

// Statistics files just written, with their StatisticsFilesHash.
struct WrittenSummaryFiles {
  SummaryFileBytes files;
  std::uint64_t hash = 0;
};

}  // namespace kelvo

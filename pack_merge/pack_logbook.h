// "Pack Log": rewrites the open logbook without its deleted contacts and
// with a remark file that holds only the remarks still referenced, in
// contact order.
#pragma once

#include <cstdint>
#include <string>

#include "logbook/logbook_file.h"
#include "platform/notifier.h"
#include "registry/help_contexts.h"
#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"
#include "summary/rebuild_summary.h"

namespace kelvo {

constexpr std::uint64_t kPackBytesPerRecord = 240;

// The new files are written under these names in the logbook's directory
// before they replace the logbook; a logbook that itself carries one of
// them is packed through the second pair instead.
inline constexpr const char* kPackTempLog = "Temp.KLV";
inline constexpr const char* kPackTempMemo = "Temp.MEM";
inline constexpr const char* kPackSpareLog = "Temp1.KLV";
inline constexpr const char* kPackSpareMemo = "Temp1.MEM";

std::string PackCaption(const std::string& logFileName);

// True when `freeBytes` is more than the pack of a logbook whose next
// contact number is `nextRecordNo` may need.
bool EnoughSpaceToPack(std::int32_t nextRecordNo, std::uint64_t freeBytes);

enum class PackResult { Packed, NotEnoughSpace, Failed };

// What the pack needs of the program: the tables are reloaded from the
// packed logbook when it opens again, and the statistics are saved before
// it closes and loaded after (they need no change: deleted contacts were
// un-counted when they were deleted).
struct PackTables {
  BandTable& bands;
  ModeTable& modes;
  NameLists& lists;
  LogSummary& summary;
};

// Packs the open logbook. The new logbook and remark file are written
// whole and synced under temporary names first; only then is the logbook
// closed and the two new files renamed over the old ones, so a failure
// before that point leaves the old logbook as it was (still open), and the
// new logbook replaces it only when it is complete. Contacts that cannot be
// read are left out. Not enough free space (checked before anything is
// written) and a failure to write the new files are told through
// `notifier`. The logbook is open again afterwards in every case except
// when it cannot be reopened.
PackResult PackLogBook(LogBookFile& log, PackTables tables, Notifier& notifier,
                       SummaryProgress& progress);

}  // namespace kelvo

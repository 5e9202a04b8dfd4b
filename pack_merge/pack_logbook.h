// "Pack Log": rewrites the open logbook without its deleted contacts and
// with a remark file that holds only the remarks still referenced, in
// contact order.
#pragma once

#include <cstdint>
#include <functional>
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
// before they replace the logbook. When a file of either name is already
// there (another logbook called TEMP, or the open logbook itself), the
// first free pair of "Temp1", "Temp2", ... is taken instead: a pack never
// overwrites a file it did not make.
inline constexpr const char* kPackTempLog = "Temp.KLV";
inline constexpr const char* kPackTempMemo = "Temp.MEM";

std::string PackCaption(const std::string& logFileName);

// True when `freeBytes` is more than the pack of a logbook whose next
// contact number is `nextRecordNo` may need; never for a number below 1.
bool EnoughSpaceToPack(std::int32_t nextRecordNo, std::uint64_t freeBytes);

enum class PackResult { Packed, NotEnoughSpace, Failed };

// What the pack needs of the program: the tables go into the new header,
// the statistics are saved before the logbook closes (they need no change:
// deleted contacts were un-counted when they were deleted), and `reopen`
// opens the logbook again with its statistics, as the program opens any
// logbook (false when it cannot be opened; it tells the operator).
struct PackTables {
  const BandTable& bands;
  const ModeTable& modes;
  LogSummary& summary;
  std::function<bool()> reopen;
};

// Packs the open logbook. An operation marker naming the temporary files is
// written first; then the new logbook and remark file are written whole
// and synced under temporary names; only then is the logbook closed, the
// marker says "replacing" and the two new files are renamed over the old
// ones. A failure before that point leaves the old logbook as it was
// (still open) and removes the temporary files; an interruption (crash,
// kill) is finished or undone when the logbook opens next, so the remark
// file always belongs to its logbook. Contacts that cannot be read are left
// out. Not enough free space (checked before anything is written), a
// failure to write the marker or the new files and statistics that cannot
// be saved are told through `notifier`. The logbook is open again
// afterwards in every case except when it cannot be reopened.
PackResult PackLogBook(LogBookFile& log, PackTables tables, Notifier& notifier,
                       SummaryProgress& progress);

}  // namespace kelvo

// "Merge Log": appends the valid contacts of a second logbook in the same
// directory to the open one and counts them in the statistics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "logbook/logbook_file.h"
#include "logbook/qso_conversion.h"
#include "platform/notifier.h"
#include "registry/help_contexts.h"
#include "summary/rebuild_summary.h"
#include "summary/summary_update.h"

namespace kelvo {

constexpr std::uint64_t kMergeBytesPerRecord = 246;
constexpr int kMergeNameWidth = 15;

inline constexpr const char* kMergeTitle = "Secondary Merge File";
inline constexpr const char* kMergeLabel = "~F~ile:";

// The second logbook, as the operator named it.
struct MergeSource {
  std::string name;      // upper case, ".KLV" appended unless typed
  std::string path;      // in the open logbook's directory
  std::string memoPath;  // its remark file
};

// The typed name upper-cased with ".KLV" appended (unless it ends in it,
// typed in any case), checked: it must name an existing logbook file of
// the right version in the open logbook's directory, other than the open
// logbook itself. A name holding "/" is refused like a missing file: the
// second logbook is a file of that directory, never a path elsewhere.
// Refusals are told through `notifier`.
std::optional<MergeSource> CheckMergeSource(const LogBookFile& log, const std::string& typed,
                                            Notifier& notifier);

std::string MergeCaption(const std::string& logFileName, const std::string& mergeName);

// True when `freeBytes` is more than a merge of `fileRecords` records (the
// second logbook's file, header included) may need; never for fewer than 1.
bool EnoughSpaceToMerge(std::int64_t fileRecords, std::uint64_t freeBytes);

// The notice when the merge's marker cannot be written, titled "ERROR".
std::string MergeNotBegunText(const std::string& logPath);

// Appends every contact of the second logbook that is not deleted, whose
// call, mode and frequency pass the checks against the open logbook's
// tables and whose country is found (the lookup may ask through
// ctx.chooser). Each takes the country and zones it is filed under, is
// stored with its remark and then counted, as the record edit dialog does
// (summary_update.h). The stores are synced once at the end. An operation
// marker (logbook/operation_marker.h) stands from before the first contact
// is appended until the contacts are synced and the statistics written, so
// an interrupted merge is told when the logbook opens next. Returns the
// number appended. Not enough free space, a marker that cannot be written
// (nothing is merged), a contact that cannot be stored (the merge stops
// there; that contact is not counted) and statistics that cannot be written
// are told
// through `notifier`.
std::int32_t MergeLogBook(LogBookFile& log, const MergeSource& source, SummaryContext& ctx,
                          const QslManagerLookup& qslManager, Notifier& notifier,
                          SummaryProgress& progress);

}  // namespace kelvo

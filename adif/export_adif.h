// Writing every live contact of a logbook as ADIF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "adif/contact_fields.h"
#include "adif/operation_progress.h"
#include "logbook/logbook_file.h"
#include "platform/clock.h"

namespace kelvo {

struct ExportResult {
  std::int64_t exported = 0;  // contacts written
  std::int64_t deleted = 0;   // contacts marked deleted, left out
  // Contacts whose stored date or time is none (30 February, 25:00): left
  // out; and those written corrected (24:MM as 00:MM of the next day).
  std::int64_t leftOut = 0;
  std::int64_t corrected = 0;
  // "contact 12: ...", one for each of those, the first kMostNotes.
  static constexpr std::size_t kMostNotes = 100;
  std::vector<std::string> notes;
  bool ok = false;
  std::string failure;  // why not, when !ok
};

// The two forms of ADIF.
enum class AdifForm { Tagged, Xml };

// How an export shares out its work: ranges of `contactsPerPiece`
// contacts are made into ADIF on `threads` threads (at most 8; 0: the
// machine's cores, or the environment's KELVO_THREADS) and written in
// order by the caller's thread. The file is the same for any figures.
struct ExportWork {
  int threads = 0;
  std::int32_t contactsPerPiece = 1024;
};

// The form a file name asks for: XML for ".adx" (any case), else tagged.
AdifForm AdifFormOf(const std::string& path);

// Writes the header and one record per contact not marked deleted, in
// contact order, to the open file descriptor `fd` (a file or standard
// output) in large writes; the contacts are read range by range, and only
// a few ranges are held at a time, so memory stays the same for any
// logbook. `created` stamps the header.
ExportResult ExportAdif(const LogBookFile& log, const ExportTables& tables, int fd,
                        const DateTime& created, OperationProgress& progress,
                        AdifForm form = AdifForm::Tagged, const ExportWork& work = {});

// Why `path` may not take an export: it names the logbook or one of its
// companion files (LogBookOwnFiles: without regard to case, or the same
// file by another name), and putting the export there would lose the
// logbook. Empty when it may.
std::string RefusedExportTarget(const LogBookFile& log, const std::string& path);

// The same into the file `path`: written beside it under a temporary name
// and put in its place only when complete, so a failed export (a full
// disk) leaves no half file and an older file of that name stays. A path
// that RefusedExportTarget refuses is not touched; one that names a device
// or a pipe is written directly. The form follows the name (AdifFormOf).
ExportResult ExportAdifFile(const LogBookFile& log, const ExportTables& tables,
                            const std::string& path, const DateTime& created,
                            OperationProgress& progress);

}  // namespace kelvo

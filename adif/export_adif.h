// Writing every live contact of a logbook as ADIF.
#pragma once

#include <cstdint>
#include <string>

#include "adif/contact_fields.h"
#include "adif/operation_progress.h"
#include "logbook/logbook_file.h"
#include "platform/clock.h"

namespace kelvo {

struct ExportResult {
  std::int64_t exported = 0;  // contacts written
  std::int64_t deleted = 0;   // contacts marked deleted, left out
  bool ok = false;
  std::string failure;  // why not, when !ok
};

// Writes the header and one record per contact not marked deleted, in
// contact order, to the open file descriptor `fd` (a file or standard
// output) through a large buffer; the contacts are read through the
// logbook's scanner, so memory stays the same for any logbook. `created`
// stamps the header.
ExportResult ExportAdif(const LogBookFile& log, const ExportTables& tables, int fd,
                        const DateTime& created, OperationProgress& progress);

// Why `path` may not take an export: it names the logbook or one of its
// companion files (LogBookOwnFiles: without regard to case, or the same
// file by another name), and putting the export there would lose the
// logbook. Empty when it may.
std::string RefusedExportTarget(const LogBookFile& log, const std::string& path);

// The same into the file `path`: written beside it under a temporary name
// and put in its place only when complete, so a failed export (a full
// disk) leaves no half file and an older file of that name stays. A path
// that RefusedExportTarget refuses is not touched; one that names a device
// or a pipe is written directly.
ExportResult ExportAdifFile(const LogBookFile& log, const ExportTables& tables,
                            const std::string& path, const DateTime& created,
                            OperationProgress& progress);

}  // namespace kelvo

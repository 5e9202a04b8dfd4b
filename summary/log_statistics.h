// The statistics of the open logbook, opened and closed with it: loaded
// from their files when those can be trusted, counted again from the
// contacts when they cannot, and saved with their stamp when the logbook
// closes (see statistics_stamp.h).
#pragma once

#include <functional>

#include "lists/country_list.h"
#include "logbook/logbook_file.h"
#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"
#include "summary/statistics_stamp.h"
#include "summary/summary_files.h"

namespace kelvo {

// Why the statistics were counted again when the logbook opened.
enum class RecountReason {
  None,          // the files were loaded as they are
  NotClosed,     // the logbook was not closed with its statistics saved
  FilesChanged,  // the files or the logbook's length differ from the stamp's
  Interrupted,   // an interrupted merge appended contacts the files lack
  Missing,       // a file is missing while the logbook holds contacts
  Contradicted,  // the figures contradict each other or the logbook's length
  Untrue,        // a count below zero, or beyond the files' 16-bit field without
                 // full figures that belong to the files (full_figures.h)
};

// What counting needs besides the logbook.
struct CountingTables {
  const CountryList& countries;
  const BandTable& bands;
  const NameLists& lists;
};

// Why the statistics files of the open logbook, loaded into `loaded` from
// `files`, cannot be taken as they are (None when they can). Reads the
// stamp; changes nothing.
RecountReason ReasonToRecount(const LogBookFile& log, const LogSummary& loaded,
                              const SummaryFileBytes& files);

// Fills `summary` for the logbook just opened: the two files are loaded,
// and counted again from the contacts for any RecountReason. The recount
// asks nobody: when several countries match a call it takes the first, and
// a call in no country's range counts as "UnKnown Country", as when the
// operator leaves the New Country dialog with Esc (a rebuild asks). At a
// million contacts it takes well under a second, so it runs without a
// window. Temporary files of an interrupted save are removed, and a
// logbook open for writing gets its stamp "open" before anything changes.
RecountReason OpenStatistics(const LogBookFile& log, LogSummary& summary,
                             const CountingTables& tables);
// The same, the country list asked of `countries` only when the figures
// are counted afresh: an open that takes the files as they are needs none.
RecountReason OpenStatistics(const LogBookFile& log, LogSummary& summary, const BandTable& bands,
                             const NameLists& lists,
                             const std::function<const CountryList&()>& countries);

// Saves the statistics of the logbook about to close and, when both files
// were written, stamps them "closed". Empties `summary` either way. A
// failure keeps the stamp "open", so the next open counts them again.
[[nodiscard]] SummarySaveResult CloseStatistics(const LogBookFile& log, LogSummary& summary);
// The same for statistics whose files were just written as `saved` (the
// bytes EncodeSummaryFiles gives for `summary` and their hash, as
// RebuildSummary leaves them): they are stamped "closed" without being
// encoded, read, compared and hashed again.
[[nodiscard]] SummarySaveResult CloseStatistics(const LogBookFile& log, LogSummary& summary,
                                                const WrittenSummaryFiles& saved);

}  // namespace kelvo

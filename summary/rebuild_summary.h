// "Rebuilt Summary": recomputes the statistics from every live contact of
// the open logbook.
#pragma once

#include <cstdint>

#include "logbook/logbook_file.h"
#include "summary/statistics_stamp.h"
#include "summary/summary_update.h"

namespace kelvo {

inline constexpr const char* kRebuildSummaryCaption = "  Rebuilding Summary - Please Wait...  ";

// Where a whole-logbook operation tells how far it got: first the number
// of contacts, then the number of each contact as it is reached (the
// progress window), and where the operator may ask it to stop.
class SummaryProgress {
 public:
  virtual ~SummaryProgress() = default;
  virtual void SetProgressTotal(std::int32_t total) = 0;
  virtual void SetProgressValue(std::int32_t current) = 0;
  // Asked now and then by operations that can stop halfway (the rebuild):
  // true when the operator asked them to stop (Escape).
  virtual bool StopRequested() { return false; }
};

// Counts every contact of the logbook that is not flagged deleted into
// ctx.summary, which is emptied first: its country is looked up by the
// stored name and zones (falling back to the prefix lookup, which may ask
// the operator through ctx.chooser), the five field checks run, and the
// contact is counted as AddContactCounts does. The contacts are read
// through the logbook's buffered scanner; remarks are not read, no count
// needs them. Nothing is read or written beside the logbook (the check of
// a logbook compares this fresh count with its statistics files). False
// when progress.StopRequested() stopped it halfway (ctx.summary then holds
// an unfinished count, to be thrown away).
bool CountLogBook(const LogBookFile& log, SummaryContext& ctx, SummaryProgress& progress);

// How CountLogBook shares out its work: with more than one thread and more
// than one part, `threads` workers each count parts of `contactsPerPart`
// contacts into their own tables, and the calling thread takes the parts
// in the order of the contacts: it makes the country nodes in the order
// their contacts come, completes the contacts whose stored country is not
// in the list (the full lookup, which may ask ctx.chooser) in their order,
// tells the progress and asks whether to stop after each part; once all
// parts are in, it adds up the workers' tables. The tables,
// the order of the nodes, the lookup and check state it leaves and the
// questions it asks are those of a count on one thread.
struct CountingPlan {
  unsigned threads = 1;
  std::int32_t contactsPerPart = 16384;
};
// WorkerCount() threads.
CountingPlan DefaultCountingPlan();
bool CountLogBook(const LogBookFile& log, SummaryContext& ctx, SummaryProgress& progress,
                  const CountingPlan& plan);

enum class RebuildResult {
  Rebuilt,   // ctx.summary holds the new tables, and both files hold them
  Stopped,   // the operator stopped it: ctx.summary and the files are as before
  NotSaved,  // ctx.summary holds the new tables; a file could not be written
};

// "Rebuilt Summary": counts every contact into new tables (CountLogBook)
// while the old ones stay as they are; only a rebuild that ran to its end
// replaces ctx.summary and is written to both files (through temporary
// files), so a crash after it loses nothing. `saved` tells which file
// failed for NotSaved. When Rebuilt, `written` (if given) holds the bytes
// of the files and their hash, worked out as they are made (for
// CloseStatistics of a logbook closed right after).
RebuildResult RebuildSummary(const LogBookFile& log, const SummaryPaths& paths, SummaryContext& ctx,
                             SummaryProgress& progress, SummarySaveResult& saved,
                             WrittenSummaryFiles* written = nullptr);

}  // namespace kelvo

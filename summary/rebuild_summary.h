// "Rebuilt Summary": recomputes the statistics from every live contact of
// the open logbook.
#pragma once

#include <cstdint>

#include "logbook/logbook_file.h"
#include "summary/summary_update.h"

namespace kelvo {

inline constexpr const char* kRebuildSummaryCaption = "  Rebuilding Summary - Please Wait...  ";

// Where the rebuild tells how far it got: first the number of contacts,
// then the number of each contact as it is reached (the progress window).
class SummaryProgress {
 public:
  virtual ~SummaryProgress() = default;
  virtual void SetProgressTotal(std::int32_t total) = 0;
  virtual void SetProgressValue(std::int32_t current) = 0;
};

// Saves the old tables to `paths`, starts empty ones and counts every
// contact that is not flagged deleted: its country is looked up by the
// stored name and zones (falling back to the prefix lookup, which may ask
// the operator through ctx.chooser), the five field checks run, and the
// contact is counted as AddContactCounts does. Finally the "CSU" file is
// deleted so that the next SaveSummary writes exactly the new list. The new
// tables stay in ctx.summary. The contacts are read through the logbook's
// buffered scanner; remarks are not read, no count needs them.
void RebuildSummary(const LogBookFile& log, const SummaryPaths& paths, SummaryContext& ctx,
                    SummaryProgress& progress);

// The counting of the rebuild alone: every live contact counted into
// ctx.summary (which the caller has emptied), nothing read or written
// beside the logbook. The check of a logbook compares this fresh count with
// its statistics files.
void CountLogBook(const LogBookFile& log, SummaryContext& ctx, SummaryProgress& progress);

}  // namespace kelvo

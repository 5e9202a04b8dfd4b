// A progress bar on standard error for kelvo-log's long work, drawn only
// when standard error is a terminal (so scripts and logs see none) and
// kelvo-log was not told to be quiet.
#pragma once

#include <cstdint>
#include <string>

#include "adif/operation_progress.h"
#include "summary/rebuild_summary.h"

namespace kelvo {

class TerminalProgress : public OperationProgress, public SummaryProgress {
 public:
  explicit TerminalProgress(std::string caption, bool quiet = false);
  ~TerminalProgress() override;

  void Start(std::int64_t total) override;
  void Update(std::int64_t done) override;
  void SetProgressTotal(std::int32_t total) override { Start(total); }
  void SetProgressValue(std::int32_t current) override { Update(current); }
  // Clears the bar's line (before other output, and at the end).
  void Clear();

 private:
  std::string caption_;
  bool shown_;
  std::int64_t total_ = 0;
  int lastPercent_ = -1;
  bool drawn_ = false;
};

}  // namespace kelvo

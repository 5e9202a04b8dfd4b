// A whole-logbook operation reporting to the progress window.
#pragma once

#include "summary/rebuild_summary.h"
#include "ui/progress_window.h"

namespace kelvo {

class WindowProgress : public SummaryProgress {
 public:
  explicit WindowProgress(ui::ProgressWindow& window) : window_(window) {}
  void SetProgressTotal(std::int32_t total) override { window_.SetProgressTotal(total); }
  void SetProgressValue(std::int32_t current) override { window_.SetProgressValue(current); }

 private:
  ui::ProgressWindow& window_;
};

}  // namespace kelvo

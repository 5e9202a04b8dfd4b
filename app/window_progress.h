// A whole-logbook operation reporting to the progress window.
#pragma once

#include "summary/rebuild_summary.h"
#include "tui/application.h"
#include "ui/progress_window.h"

namespace kelvo {

class WindowProgress : public SummaryProgress {
 public:
  // With `escapeStops`, Esc pressed while the window is up asks the
  // operation to stop.
  explicit WindowProgress(ui::ProgressWindow& window, tui::Application* escapeStops = nullptr)
      : window_(window), app_(escapeStops) {}
  void SetProgressTotal(std::int32_t total) override { window_.SetProgressTotal(total); }
  void SetProgressValue(std::int32_t current) override { window_.SetProgressValue(current); }
  bool StopRequested() override { return app_ != nullptr && app_->EscapePressed(); }

 private:
  ui::ProgressWindow& window_;
  tui::Application* app_;
};

}  // namespace kelvo

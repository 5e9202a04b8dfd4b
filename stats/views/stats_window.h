// The base of the statistics windows: a modal dialog whose Print button
// carries the accept command, Escape the cancel command and an optional
// third button (Next 30, Next Mode, ...) the command below, which this
// window ends its modal run with.
#pragma once

#include <string>

#include "registry/commands.h"
#include "tui/dialog.h"

namespace kelvo::stats_views {

class StatsWindow : public tui::Dialog {
 public:
  StatsWindow(const tui::Rect& bounds, std::string title) : tui::Dialog(bounds, std::move(title)) {}
  void HandleEvent(tui::Event& event) override;

 protected:
  // Buttons at columns from..to (inclusive) on rows row and row + 1.
  void AddButton(int from, int to, int row, const char* title, tui::Command command,
                 std::uint8_t flags);
};

}  // namespace kelvo::stats_views

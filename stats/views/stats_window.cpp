/*
 * Lets a third button close a statistics window, with cmStatsNext as the result its caller
 * receives.
 */
#include "stats/views/stats_window.h"

#include <memory>

#include "tui/button.h"

namespace kelvo::stats_views {

void StatsWindow::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  // The base class handles the event first; the command ends the run only while the window is
  // modal, and is then cleared as handled.
  if (event.what == tui::EventKind::Command && event.message.command == cmStatsNext &&
      GetState(tui::sfModal)) {
    EndModal(cmStatsNext);
    ClearEvent(event);
  }
}

void StatsWindow::AddButton(int from, int to, int row, const char* title, tui::Command command,
                            std::uint8_t flags) {
  Insert(
      std::make_unique<tui::Button>(tui::Rect(from, row, to + 1, row + 2), title, command, flags));
}

}  // namespace kelvo::stats_views

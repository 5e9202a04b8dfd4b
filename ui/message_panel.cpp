/*
 * Fills a dialog with centred lines of text and returns the guard that keeps it on the desktop; a
 * last line without its line feed is left blank.
 */
#include "ui/message_panel.h"

#include <algorithm>
#include <memory>

#include "tui/static_text.h"
#include "ui/message_lines.h"

namespace kelvo::ui {

tui::WindowGuard<tui::Dialog> OpenMessagePanel(tui::Application& app, int left, int top, int right,
                                               int bottom, const std::string& title,
                                               const std::string& text) {
  auto panel = std::make_unique<tui::Dialog>(tui::Rect(left, top, right, bottom), title);
  MessageLines lines = SplitClosedLines(text, '\n');
  int w = right - left;
  // Two rows go to the frame; text lines beyond the remaining rows are not shown.
  int rows = std::min(bottom - top - 2, kMessageLines);
  for (int i = 1; i <= rows; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i - 1)];
    int len = static_cast<int>(line.size());
    // Both halves round alike, so the width stays len: w = 40 and len = 11 give 14 to 25.
    panel->Insert(
        std::make_unique<tui::StaticText>(tui::Rect((w - len) / 2, i, (w + len) / 2, i + 1), line));
  }
  return tui::WindowGuard<tui::Dialog>(app, std::move(panel));
}

}  // namespace kelvo::ui

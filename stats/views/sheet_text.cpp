/*
 * Turns column positions into static text views inserted in a dialog; the other helpers all end in
 * TextAt.
 */
#include "stats/views/sheet_text.h"

#include <memory>

#include "stats/figure_text.h"
#include "tui/static_text.h"

namespace kelvo::stats_views {

void TextAt(tui::Dialog& d, int x, int row, const std::string& text) {
  // An empty text would make a view of zero width, so nothing is inserted.
  if (text.empty()) return;
  d.Insert(std::make_unique<tui::StaticText>(
      tui::Rect(x, row, x + static_cast<int>(text.size()), row + 1), text));
}

void TextEndingAt(tui::Dialog& d, int x, int row, const std::string& text) {
  // "125" ending at column 25 starts at 25 + 1 - 3 = 23.
  TextAt(d, x + 1 - static_cast<int>(text.size()), row, text);
}

void NumberEndingAt(tui::Dialog& d, int x, int row, std::int64_t value) {
  TextEndingAt(d, x, row, stats::FigureText(value));
}

void RuleAt(tui::Dialog& d, int from, int to, int row, std::uint8_t ch) {
  TextAt(d, from, row, std::string(static_cast<std::size_t>(to - from + 1), static_cast<char>(ch)));
}

}  // namespace kelvo::stats_views

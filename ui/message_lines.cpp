/*
 * Cuts a message at its separators, either dropping an unclosed last piece or keeping it.
 */
#include "ui/message_lines.h"

namespace kelvo::ui {

namespace {
std::string Cut(std::string_view s) { return std::string(s.substr(0, kMessageLineWidth)); }
}  // namespace

MessageLines SplitClosedLines(std::string_view text, char separator) {
  MessageLines lines;
  std::size_t start = 0;
  for (int k = 0; k < kMessageLines; ++k) {
    std::size_t end = text.find(separator, start);
    // With "~" as separator, "a~b~c" fills the first two lines; "c" is dropped and the other lines
    // stay empty.
    if (end == std::string_view::npos) break;
    lines[static_cast<std::size_t>(k)] = Cut(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> SplitOpenLines(std::string_view text, char separator) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (int k = 0; k <= kMessageLines; ++k) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      // The rest is added even when empty, so "a\n" gives two pieces and an empty text gives one.
      lines.push_back(Cut(text.substr(start)));
      break;
    }
    lines.push_back(Cut(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

}  // namespace kelvo::ui

/*
 * Wraps a text greedily into notice lines, filling each line word by word and starting another
 * when the next word would not fit.
 */
#include "platform/notice_lines.h"

namespace kelvo {

std::string NoticeLines(const std::string& text, std::size_t width) {
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto space = text.find(' ', at);
    std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? text.size() : space + 1;
    // At width 5, "ab cdefghi" gives "ab~cdefg~" here, and the rest, "hi", starts the next line.
    while (word.size() > width) {  // a long path goes over several lines
      if (!line.empty()) out += line + "~";
      line.clear();
      out += word.substr(0, width) + "~";
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "~";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out += line + "~";
  return out;
}

}  // namespace kelvo

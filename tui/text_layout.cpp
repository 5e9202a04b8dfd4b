/*
 * Splits text at newlines, then wraps each paragraph on its own. An empty paragraph still gives a
 * line, so "a\n" yields two.
 */
#include "tui/text_layout.h"

namespace kelvo::tui {

namespace {

void WrapParagraph(std::string_view para, int width, std::vector<WrappedLine>& out) {
  bool centred = !para.empty() && para.front() == kCentreMark;
  if (centred) para.remove_prefix(1);
  std::size_t w = static_cast<std::size_t>(width > 0 ? width : 1);
  if (para.empty()) {
    out.push_back({"", centred});
    return;
  }
  while (!para.empty()) {
    if (para.size() <= w) {
      out.push_back({std::string(para), centred});
      return;
    }
    // The last blank within the width (or just past it) ends the line.
    std::size_t cut = para.rfind(' ', w);
    std::size_t next;
    // A blank at index 0 would give an empty line, so the text is cut at the width instead.
    if (cut == std::string_view::npos || cut == 0) {
      cut = w;
      next = w;
    } else {
      next = cut + 1;
    }
    out.push_back({std::string(para.substr(0, cut)), centred});
    para.remove_prefix(next);
    while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
  }
}

}  // namespace

std::vector<WrappedLine> WrapText(std::string_view text, int width) {
  std::vector<WrappedLine> out;
  for (;;) {
    std::size_t nl = text.find('\n');
    WrapParagraph(text.substr(0, nl), width, out);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

}  // namespace kelvo::tui

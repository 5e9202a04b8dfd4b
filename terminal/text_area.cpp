/*
 * Turns received bytes into a grid of cells kept as a ring of rows. Put moves the cursor or stores
 * a glyph, LineFeed goes down a row, and on the last row Scroll turns the ring instead. The
 * continued flag set at a wrap lets LineStart and LineText join the rows of one line again.
 */
#include "terminal/text_area.h"

#include <algorithm>

namespace kelvo {

void TextArea::Put(std::uint8_t byte) {
  switch (byte) {
    case '\r':
      x_ = 0;
      return;
    case '\n':
      // The hook runs before the feed, since a scroll would move the ended row up and y_ would
      // name another one.
      if (lineEnd_) lineEnd_(*this, y_);
      LineFeed();
      Row(y_).continued = false;
      return;
    case '\b':
      if (x_ > 0) --x_;
      return;
    case '\a':
      ++bells_;
      return;
    case '\t':
      // Column 9 goes to 16; columns 72 to 79 give 80 and wrap.
      x_ = (x_ / 8 + 1) * 8;
      if (x_ >= kColumns) {
        x_ = 0;
        LineFeed();
        Row(y_).continued = true;
      }
      return;
    default:
      Row(y_).chars[static_cast<std::size_t>(x_)] = byte;
      if (++x_ == kColumns) {
        x_ = 0;
        LineFeed();
        Row(y_).continued = true;
      }
  }
}

void TextArea::LineFeed() {
  if (y_ < kRows - 1)
    ++y_;
  else
    Scroll();
}

void TextArea::Scroll() {
  // The old top row becomes the bottom one, so it must be blanked.
  top_ = (top_ + 1) % kRows;
  Line& bottom = Row(kRows - 1);
  bottom.chars.fill(' ');
  bottom.attr = kNormal;
  bottom.continued = false;
}

void TextArea::Clear() {
  for (Line& line : lines_) {
    line.chars.fill(' ');
    line.attr = kNormal;
    line.continued = false;
  }
  top_ = x_ = y_ = 0;
}

void TextArea::ClearRect(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kColumns - 1);
  for (int y = std::max(y0, 0); y <= std::min(y1, kRows - 1); ++y)
    for (int x = x0; x <= x1; ++x) Row(y).chars[static_cast<std::size_t>(x)] = ' ';
}

void TextArea::SetCursor(int x, int y) {
  x_ = std::clamp(x, 0, kColumns - 1);
  y_ = std::clamp(y, 0, kRows - 1);
}

std::string TextArea::RowBytes(int y) const {
  const Line& line = Row(y);
  return std::string(line.chars.begin(), line.chars.end());
}

int TextArea::TakeBells() {
  int bells = bells_;
  bells_ = 0;
  return bells;
}

int TextArea::LineStart(int y) const {
  while (y > 0 && Row(y).continued) --y;
  return y;
}

std::string TextArea::LineText(int y) const {
  std::string text;
  for (int r = LineStart(y); r <= y; ++r) text += RowBytes(r);
  // On blank text npos + 1 wraps to 0, which erases it all.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace kelvo

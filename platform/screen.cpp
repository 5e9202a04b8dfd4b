/*
 * Turns rows of a screen image into UTF-8 or raw bytes and keeps the last image shown in memory.
 */
#include "platform/screen.h"

#include "platform/cp437.h"

namespace kelvo {

std::string ScreenImage::RowText(int y) const {
  std::string out;
  for (int x = 0; x < kScreenWidth; ++x) {
    const Cell& cell = At(x, y);
    // Dots 1 and 2 (ch 3) give U+2803.
    AppendUtf8(out, cell.braille ? kBrailleBase + cell.ch : Cp437ToUnicode(cell.ch));
  }
  return out;
}

std::string ScreenImage::RowBytes(int y) const {
  std::string out;
  for (int x = 0; x < kScreenWidth; ++x) out += static_cast<char>(At(x, y).ch);
  return out;
}

void MemoryScreen::Show(const ScreenImage& image) {
  image_ = image;
  ++shows_;
}

}  // namespace kelvo

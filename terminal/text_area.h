// The terminal's text area: 80 x 23 cells that scroll as a console does.
// Bytes are shown as code page 437 glyphs, except: carriage return (column
// 1), line feed (next row, scrolling at the bottom), backspace (one column
// left, nothing erased), bell (counted for the screen to sound) and tab (to
// the next multiple of eight). Writing past column 80 goes on at the start
// of the next row. Every other byte, control bytes and ESC included, is a
// glyph: nothing received ever acts on the operator's terminal.
//
// Each row carries one attribute (normal: light grey on black) that scrolls
// with it, so a line can be marked (coloured) as a whole, and remembers
// whether it continues the row above (text written past column 80), so a
// received line that took several rows can be read back whole.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelvo {

class TextArea {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 23;
  static constexpr std::uint8_t kNormal = 0x07;

  // Called when a line feed ends the row the cursor is on, before the text
  // scrolls, e.g. to mark that row.
  using LineEndHook = std::function<void(TextArea& area, int row)>;

  TextArea() { Clear(); }

  void Put(std::uint8_t byte);
  void Write(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Put(bytes[i]);
  }
  // All rows blank and normal, the cursor at the top left.
  void Clear();
  // Blanks the cells of columns x0..x1 on rows y0..y1 (0-based, inclusive).
  void ClearRect(int x0, int y0, int x1, int y1);

  int CursorX() const { return x_; }
  int CursorY() const { return y_; }
  void SetCursor(int x, int y);

  std::uint8_t CharAt(int x, int y) const { return Row(y).chars[static_cast<std::size_t>(x)]; }
  // Row y's characters, CP437.
  std::string RowBytes(int y) const;
  std::uint8_t LineAttr(int y) const { return Row(y).attr; }
  void SetLineAttr(int y, std::uint8_t attr) { Row(y).attr = attr; }
  void SetLineEndHook(LineEndHook hook) { lineEnd_ = std::move(hook); }
  // The first row of the line that row y belongs to: y, or the row above
  // it that row y continues (0 when the line began above the text area).
  int LineStart(int y) const;
  // The text of rows LineStart(y)..y joined, trailing blanks cut.
  std::string LineText(int y) const;

  // Bells written since the last call.
  int TakeBells();

 private:
  struct Line {
    std::array<std::uint8_t, kColumns> chars;
    std::uint8_t attr;
    bool continued;  // written past column 80 of the row above
  };
  // Rows are kept as a ring so that scrolling moves no text: screen row y
  // is lines_[(top_ + y) % kRows].
  Line& Row(int y) { return lines_[static_cast<std::size_t>((top_ + y) % kRows)]; }
  const Line& Row(int y) const { return lines_[static_cast<std::size_t>((top_ + y) % kRows)]; }
  void LineFeed();
  void Scroll();

  std::array<Line, kRows> lines_;
  int top_ = 0;
  int x_ = 0;
  int y_ = 0;
  int bells_ = 0;
  LineEndHook lineEnd_;
};

}  // namespace kelvo

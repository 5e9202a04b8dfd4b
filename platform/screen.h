// The program's screen: always 80 x 25 cells of (code page 437 character,
// attribute). Views never touch a terminal; the application composes a whole
// ScreenImage and hands it to a Screen, which shows it (the terminal backend
// sends only the cells that changed).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelvo {

constexpr int kScreenWidth = 80;
constexpr int kScreenHeight = 25;

// Attribute byte as on the PC: low nibble foreground, high nibble background
// (colours 0..15: black, blue, green, cyan, red, magenta, brown, light grey,
// dark grey, light blue, light green, light cyan, light red, light magenta,
// yellow, white).
// A braille cell (a pattern of 2 x 4 dots, the award map's pixels) holds
// its dots in `ch`, bit k for dot k + 1 as Unicode numbers them, shown as
// U+2800 + ch; it has no CP437 character.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool braille = false;
  bool operator==(const Cell&) const = default;
};

inline constexpr char32_t kBrailleBase = 0x2800;

struct CursorState {
  int x = 0;
  int y = 0;
  bool visible = false;
  bool block = false;  // overwrite mode shows a block cursor
  bool operator==(const CursorState&) const = default;
};

struct ScreenImage {
  std::array<Cell, kScreenWidth * kScreenHeight> cells{};
  CursorState cursor;

  Cell& At(int x, int y) { return cells[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  const Cell& At(int x, int y) const {
    return cells[static_cast<std::size_t>(y * kScreenWidth + x)];
  }
  // Row y as text, the CP437 bytes (and braille cells) translated to UTF-8.
  std::string RowText(int y) const;
  // Row y as the raw CP437 bytes (a braille cell as its dot pattern).
  std::string RowBytes(int y) const;
};

class Screen {
 public:
  virtual ~Screen() = default;
  virtual void Show(const ScreenImage& image) = 0;
  // Hands the terminal back (to a shell or the serial terminal) and takes it
  // again; Resume redraws everything.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Sounds the terminal's bell.
  virtual void Beep() {}
  // Whether characters beyond CP437 (braille cells) can be shown: the
  // terminal's character set is UTF-8.
  virtual bool ShowsUnicode() const { return true; }
};

// The screen that tests read: it keeps the last image shown.
class MemoryScreen : public Screen {
 public:
  void Show(const ScreenImage& image) override;
  void Suspend() override { suspended_ = true; }
  void Resume() override { suspended_ = false; }
  void Beep() override { ++beeps_; }
  const ScreenImage& Image() const { return image_; }
  int BeepCount() const { return beeps_; }
  bool Suspended() const { return suspended_; }
  int ShowCount() const { return shows_; }
  bool ShowsUnicode() const override { return unicode_; }
  void SetShowsUnicode(bool unicode) { unicode_ = unicode; }

 private:
  ScreenImage image_;
  bool suspended_ = false;
  int shows_ = 0;
  int beeps_ = 0;
  bool unicode_ = true;
};

}  // namespace kelvo

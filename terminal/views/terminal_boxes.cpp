/*
 * Computes where the terminal's boxes lie and draws them into a screen image. The window functions
 * turn text lengths into columns, and DrawBox fills such a window; DrawHelpScreen has a fixed
 * place. Coordinates are 1-based here until Put turns them into the image's 0-based cells, while
 * the cursor is set in 0-based values directly. Showing the image, and clearing the text area once
 * a box goes, is left to the caller.
 */
#include "terminal/views/terminal_boxes.h"

#include <array>

#include "terminal/views/terminal_palette.h"

namespace kelvo::terminal_views {

namespace {

constexpr std::uint8_t kNormal = TerminalColour(TerminalRole::Box);
constexpr std::uint8_t kHorizontal = 196;
constexpr std::uint8_t kVertical = 179;
constexpr std::uint8_t kTopLeft = 218;
constexpr std::uint8_t kTopRight = 191;
constexpr std::uint8_t kBottomLeft = 192;
constexpr std::uint8_t kBottomRight = 217;

// Cells off the screen are dropped, so a box too wide for the screen loses its edges rather than
// writing outside the image.
void Put(ScreenImage& image, int column, int row, std::uint8_t ch) {
  if (column < 1 || column > kScreenWidth || row < 1 || row > kScreenHeight) return;
  image.At(column - 1, row - 1) = {ch, kNormal};
}

void Text(ScreenImage& image, int column, int row, const std::string& text) {
  for (char c : text) Put(image, column++, row, static_cast<std::uint8_t>(c));
}

void Blank(ScreenImage& image, int left, int top, int right, int bottom) {
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) Put(image, column, row, ' ');
}

// A frame from (left, top) to (right, bottom), screen columns and rows.
void Frame(ScreenImage& image, int left, int top, int right, int bottom) {
  for (int column = left + 1; column < right; ++column) {
    Put(image, column, top, kHorizontal);
    Put(image, column, bottom, kHorizontal);
  }
  for (int row = top + 1; row < bottom; ++row) {
    Put(image, left, row, kVertical);
    Put(image, right, row, kVertical);
  }
  Put(image, left, top, kTopLeft);
  Put(image, right, top, kTopRight);
  Put(image, left, bottom, kBottomLeft);
  Put(image, right, bottom, kBottomRight);
}

struct HelpLine {
  int row;
  const char* text;
};
// The last entry must stay last, as DrawHelpScreen puts the cursor behind it.
constexpr std::array<HelpLine, 10> kHelpLines = {{
    {3, "HELP Screen - Short Command Summary:"},
    {5, "    ALT-C -> Capture text. ( ON/OFF)."},
    {6, "    ALT-E -> Local Echo Toggle. ( ON/OFF)."},
    {7, "    ALT-G -> GoodBye - Quit, Unload the com driver and exit terminal."},
    {8, "    ALT-H -> Hang-Up TNC or Modem."},
    {9, "    ALT-I -> Send the Initialization file *.INI."},
    {10, "    ALT-J -> Jump-Off - Temporarly live Kelvo terminal mode."},
    {11, "    ALT-W -> Automatic call waiting and Pick-Up."},
    {12, "             (Wait For a Call - if ring answer. Modem Only)."},
    {15, "Press Any Key To Quit Help."},
}};

}  // namespace

// A length of 27 gives h = 13 and columns 22 to 58: the text takes 25 to 51, the cursor 52, and
// the frame closes at 57.
BoxWindow QuestionWindow(int length) { return {35 - length / 2, 45 + length / 2}; }
BoxWindow MessageWindow(int length) { return {36 - length / 2, 44 + length / 2}; }
// Sized for the full input from the start, so the box doesn't grow while typing. A prompt of 19
// with 30 to type gives k = 24 and columns 11 to 69; the typed text takes 33 to 62.
BoxWindow InputWindow(int length, int maxLength) {
  int k = (maxLength + length) / 2;
  return {35 - k, 45 + k};
}

void DrawBox(ScreenImage& image, const BoxWindow& window, const std::string& text,
             const std::string& typed) {
  Blank(image, window.left, kBoxTop, window.right, kBoxBottom);
  // Window column c is screen column left + c - 1.
  Frame(image, window.left, kBoxTop, window.right - 1, kBoxTop + 2);
  int column = window.left + 3;
  Text(image, column, kBoxTop + 1, text + typed);
  column += static_cast<int>(text.size() + typed.size());
  // The 1-based text row is kBoxTop + 1, which makes kBoxTop its 0-based number.
  image.cursor = CursorState{column - 1, kBoxTop, true, false};
}

void DrawHelpScreen(ScreenImage& image) {
  Blank(image, 1, 1, kScreenWidth, kHelpBottom);
  Frame(image, 1, 1, 79, 17);
  for (const HelpLine& line : kHelpLines) Text(image, 4, line.row, line.text);
  const HelpLine& last = kHelpLines.back();
  image.cursor = CursorState{3 + static_cast<int>(std::char_traits<char>::length(last.text)),
                             last.row - 1, true, false};
}

}  // namespace kelvo::terminal_views

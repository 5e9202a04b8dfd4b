// Where the terminal's boxes go and how they look. A question, message or
// input box is a text window on rows 7 to 10 (1-based), as wide as its text
// asks; inside it a single-line frame over the first three rows and all but
// the last column, the text at column 4 of row 2. The help screen is a text
// window on rows 1 to 20 with a frame on rows 1 to 17.
#pragma once

#include <string>

#include "platform/screen.h"

namespace kelvo::terminal_views {

// Screen columns of a box window, 1-based and inclusive.
struct BoxWindow {
  int left = 0;
  int right = 0;
  bool operator==(const BoxWindow&) const = default;
};

constexpr int kBoxTop = 7;  // 1-based rows of every box window
constexpr int kBoxBottom = 10;
constexpr int kHelpBottom = 20;

// For a text of `length` characters (h = length div 2): a question at
// 35 - h .. 45 + h, a message at 36 - h .. 44 + h, an input of at most
// maxLength characters at 35 - k .. 45 + k with k = (maxLength + length) div 2.
BoxWindow QuestionWindow(int length);
BoxWindow MessageWindow(int length);
BoxWindow InputWindow(int length, int maxLength);

// Draws the cleared window, its frame, the text and what was typed after
// it, with the cursor on the cell that follows them.
void DrawBox(ScreenImage& image, const BoxWindow& window, const std::string& text,
             const std::string& typed);
// The cursor follows the last line, as the operator waits to press a key.
void DrawHelpScreen(ScreenImage& image);

}  // namespace kelvo::terminal_views

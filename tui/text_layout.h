// Breaking a text into the lines a view of a given width shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::tui {

// Marks a line that is to be centred when it is the line's first character.
constexpr char kCentreMark = '\x03';

struct WrappedLine {
  std::string text;
  bool centred = false;
};

// Lines break at "\n" and, when longer than width, at the last blank that
// fits (a word longer than the width is cut). The centre mark is taken off
// the line it starts and holds for the lines wrapped from it.
std::vector<WrappedLine> WrapText(std::string_view text, int width);

}  // namespace kelvo::tui

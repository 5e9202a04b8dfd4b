// Notice texts for what the operator did not write short: a long path or
// command, a system's reason. A notice box grows with its longest line and
// the screen is 80 columns wide.
#pragma once

#include <cstddef>
#include <string>

namespace kelvo {

// The text as notice lines of at most `width` characters, each ended by
// "~": broken at blanks, and a word longer than a line (a path) over
// several lines.
std::string NoticeLines(const std::string& text, std::size_t width = 56);

}  // namespace kelvo

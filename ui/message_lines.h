// How the message windows cut their text into lines. A message is one
// string in which a separator ends each line: "~" for a notice box, the line
// feed for the wait window and the message panel.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::ui {

constexpr int kMessageLines = 17;
constexpr std::size_t kMessageLineWidth = 80;

using MessageLines = std::array<std::string, kMessageLines>;

// Line k (1..17, stored at index k - 1) is the text between separator k - 1
// and separator k. A line whose closing separator is missing stays empty, so
// text after the last separator is never shown; text after the 17th
// separator is ignored. Lines are cut to 80 characters.
MessageLines SplitClosedLines(std::string_view text, char separator);

// The wait window's reading: every piece between line feeds, the one after
// the last line feed included, at most 18 pieces (lines 0..17), each cut to
// 80 characters.
std::vector<std::string> SplitOpenLines(std::string_view text, char separator);

}  // namespace kelvo::ui

// Building printed lines: blanks, padding and cutting, and the insertion
// of a text at a 1-based character position that shifts the rest of the
// line to the right.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo::print {

inline std::string Spaces(std::size_t count) { return std::string(count, ' '); }

// The text filled with blanks on the right to `width` (never cut).
std::string PadTo(std::string_view text, std::size_t width);
// The text filled with blanks to `pad`, then cut to `cut` characters.
std::string PadCut(std::string_view text, std::size_t pad, std::size_t cut);

// Inserts `text` so that it starts at character `position` (1-based) of the
// line; a position past the end appends it, a position below 1 puts it in
// front.
void InsertAt(std::string& line, long position, std::string_view text);
// Fills the line with blanks up to column `column` - 1 (1-based), then
// appends the text; a line already that long gets the text at its end.
void AppendAtColumn(std::string& line, std::size_t column, std::string_view text);

// Six or four digits as stored (MMDDYY, HHMM) shown with separators: "/"
// before the 3rd and the 5th digit, ":" before the 3rd.
std::string DateWithSlashes(std::string_view date);
std::string TimeWithColon(std::string_view time);

}  // namespace kelvo::print

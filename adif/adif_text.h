// Text between the logbook's code page 437 and ADIF's bytes: the logbook's
// characters are written as UTF-8 (plain ASCII stays as it is), and ADIF
// text is read as UTF-8, a byte that is no valid UTF-8 taken as Latin-1
// (as older programs write their files).
#pragma once

#include <string>
#include <string_view>

namespace kelvo {

// Plain printable ASCII (most of a logbook's text) is the text itself,
// without a copy; other text, control bytes included, is made in `room` as
// UTF-8 of the code page's characters (0x1B is U+2190, 0x00 a blank), so no
// control byte goes out. Valid while both live.
std::string_view LogTextToAdif(std::string_view cp437, std::string& room);

// Characters code page 437 lacks become "?", control characters (line
// breaks of a multi-line comment) blanks; `replaced` tells whether any "?"
// was put in.
std::string AdifTextToLog(std::string_view adif, bool& replaced);

// Text from a file made safe to print on a terminal: control characters
// (C0, DEL and the UTF-8 C1 range) written as \xHH, so that no control
// sequence from the file reaches the terminal.
std::string WithoutControls(std::string_view text);

// A value of the input as a report quotes it: at most `most` bytes (then
// "..."), without control characters.
std::string ShownInNote(std::string_view value, std::size_t most = 40);

// The same escape for every "<" too: a line of text between ADIF records
// that no reader takes for a tag.
std::string WithoutTags(std::string_view text);

}  // namespace kelvo

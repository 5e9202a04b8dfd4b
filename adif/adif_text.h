// Text between the logbook's code page 437 and ADIF's bytes: the logbook's
// characters are written as UTF-8 (plain ASCII stays as it is), and ADIF
// text is read as UTF-8, a byte that is no valid UTF-8 taken as Latin-1
// (as older programs write their files).
#pragma once

#include <string>
#include <string_view>

namespace kelvo {

std::string LogTextToAdif(std::string_view cp437);

// Characters code page 437 lacks become "?", control characters (line
// breaks of a multi-line comment) blanks; `replaced` tells whether any "?"
// was put in.
std::string AdifTextToLog(std::string_view adif, bool& replaced);

}  // namespace kelvo

// The rules the setup dialogs apply to what was typed, and the entries the
// time and date dialog keeps from one use to the next.
#pragma once

#include <cstdint>
#include <string>

#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"

namespace kelvo {

// What the time and date dialog keeps from one use to the next: the four
// digits HHMM and the eight digits DDMMYYYY as typed, empty at start-up.
struct TimeDateEntries {
  std::string TimeEntry;  // ShortStr[5]
  std::string DateEntry;  // ShortStr[10]
};

void UpperCasePersonal(PersonalInfo& info);
void UpperCaseLimits(BandTable& bands);
void UpperCaseModes(ModeTable& modes);

// Values the line cannot use are forced back into range: TncType 7 or more
// becomes 1, ComPort 4 or more 1, SpeedIndex 9 or more 4; data bits other
// than 7 or 8 become "8", an unknown parity "N", stop bits other than 1 or
// 2 become "1"; a check box word above 1 becomes 0, AddLineFeed 1.
void ForceTerminalRanges(TerminalSetup& t);

// The error text of the time and date entries (" TIME ", " DATE ", both, or
// empty). An empty entry is no error; a non-empty one must be complete.
std::string TimeDateErrors(const TimeDateEntries& e);

}  // namespace kelvo

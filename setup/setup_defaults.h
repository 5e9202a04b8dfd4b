// The built-in configuration that stands in for a missing file, loaded at
// start-up before the file is read.
#pragma once

#include <string>

#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"

namespace kelvo {

// The UTC offset as the switches block stores it: hours as signed text
// ("+1", "-5", "+0"), minutes as two digits ("00", "30") that take the sign
// of the hours. `hours` and `minutes` are what to add to local time to
// obtain UTC; minutes carry the sign, as SystemUtcOffset gives them.
// An offset between -1 and 0 hours cannot carry its sign in this form and
// is stored as "+0" "00", the nearest offset the texts can hold.
void FormatUtcOffset(int hours, int minutes, std::string& hoursText, std::string& minutesText);

// Fills every block with the defaults and the tables with the default rows.
// The UTC offset is the one given (the caller passes the computer's time
// zone); the identity and position are a sample, the own call is empty.
void LoadDefaultSetup(SetupData& setup, BandTable& bands, ModeTable& modes, int utcHours,
                      int utcMinutes);

// As above, with the offset of the computer's time zone at this moment.
void LoadDefaultSetup(SetupData& setup, BandTable& bands, ModeTable& modes);

}  // namespace kelvo

// The table between the mode names other programs write (ADIF modes and
// submodes such as USB, LSB, FT8, FT4, PSK31, RTTY) and the logbook's six
// mode names. Plain functions over strings and the mode table, so that any
// feature that meets foreign mode names (ADIF files, DX spots) can use them
// without the ADIF reader.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/band_mode_tables.h"

namespace kelvo {

// A logbook mode name as ADIF writes it: a mode of ADIF's mode list and,
// for the names that ADIF lists as submodes, the submode.
struct ForeignMode {
  std::string mode;
  std::string submode;  // empty when the name is itself an ADIF mode
};

// The ADIF mode (and submode) of a logbook mode name, or an empty mode when
// the table does not know the name. "PCK" (packet) is ADIF's "PKT"; "USB"
// is mode "SSB" with submode "USB"; "FT4" is "MFSK" with "FT4"; a name that
// is an ADIF mode ("CW", "FT8", "SSTV") stays as it is.
ForeignMode AdifModeOf(std::string_view logbookMode);

// Mappings the operator gives for one run: a foreign name (upper case) and
// the logbook mode name it stands for, such as FT8=PCK.
using ModeOverrides = std::vector<std::pair<std::string, std::string>>;

// Reads "FOREIGN=NAME"; false when either side is empty. The foreign side
// is upper-cased, the name is taken as given.
bool ParseModeOverride(std::string_view text, std::pair<std::string, std::string>& out);

// The logbook mode 1..6 that a foreign mode (and submode, either may be
// empty) stands for, 0 when none. The submode is tried first, then the mode;
// for each: the operator's overrides, then a logbook name equal to it
// (without regard to case), then the documented aliases ("USB", "LSB" for
// "SSB"; "PKT" for "PCK"; "ASCI" for "RTTY"; "PCW" for "CW"), an alias
// counting only when its target is one of the six names.
int LogbookModeFor(std::string_view mode, std::string_view submode, const ModeTable& modes,
                   const ModeOverrides& overrides = {});

}  // namespace kelvo

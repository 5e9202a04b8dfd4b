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

// ADIF's mode groups: every mode and submode of ADIF's list falls in one.
enum class ModeGroup { None, Phone, Cw, Data, Image };

// "PHONE", "CW", "DATA", "IMAGE" ("" for None).
std::string_view ModeGroupName(ModeGroup group);
// The group of a mode or submode of ADIF's list (any case, deprecated
// names such as PSK31 and JT65A included); None for a name ADIF does not
// list.
ModeGroup AdifModeGroup(std::string_view name);
// The logbook name a group stands for unless the operator says otherwise:
// PHONE and IMAGE SSB, CW CW, DATA PCK.
std::string_view DefaultGroupMode(ModeGroup group);

// The mapping file in the program directory: one FOREIGN=NAME a line, as
// --mode takes it (FOREIGN a mode, a submode or a group name), "#" starting
// a comment.
inline constexpr const char* kModeMappingFile = "ADIFMODE.TXT";

// Reads the mapping file's text; a line that is no mapping goes to `bad`
// (its number, from 1).
ModeOverrides ParseModeMappings(std::string_view text, std::vector<int>* bad = nullptr);
// Reads dir + kModeMappingFile; none when it is missing.
ModeOverrides LoadModeMappings(const std::string& dir, std::vector<int>* bad = nullptr);

// How an ADIF mode became a logbook mode.
struct ModeMatch {
  int mode = 0;                       // 1..6, 0 for none
  std::string foreign;                // the name that decided (the submode or the mode), upper case
  bool direct = false;                // a logbook name equal to it, or an alias of one
  bool byOverride = false;            // the operator's mapping of that name or of its group
  ModeGroup group = ModeGroup::None;  // set when the group decided
};

// LogbookModeFor, then by ADIF's mode groups: the group of the submode (or
// of the mode), mapped by the operator's FOREIGN=NAME with the group's
// name, else to its default name when the logbook has it.
ModeMatch MatchLogbookMode(std::string_view mode, std::string_view submode, const ModeTable& modes,
                           const ModeOverrides& overrides = {});

}  // namespace kelvo

// The mode of a spot: named by a word of its comment, or else the mode
// usually found in the band segment of its frequency (the table in
// spot_mode.cpp, written out in spots/README.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/band_mode_tables.h"

namespace kelvo {

// A mode as other programs name it: the name the spot gave (or its
// segment's), and the ADIF mode and submode it stands for.
struct SpotMode {
  std::string name;     // "CW", "USB", "FT8", "PSK31"; empty when unknown
  std::string mode;     // ADIF's mode: "SSB" for "USB", "MFSK" for "FT4"
  std::string submode;  // ADIF's submode: "USB", "FT4"; often empty
  bool fromComment = false;
  bool operator==(const SpotMode&) const = default;
};

// The first word of the comment (a run of letters and digits, any case)
// that names a mode, as in "CW 23 dB 25 WPM CQ" or "FT8 -12dB 1234Hz";
// an empty name when none does.
SpotMode CommentMode(std::string_view comment);

// The mode usually found at the frequency (CW at the bottom of a band, the
// digital modes' windows, phone above them); an empty name outside every
// segment of the table.
SpotMode SegmentMode(std::int64_t hz);

// The comment's mode, or else the segment's.
SpotMode ModeOfSpot(std::string_view comment, std::int64_t hz);

// The logbook mode 1..6 that the spot's mode stands for, as the ADIF
// import maps a mode and submode (USB and LSB are SSB), 0 when the
// logbook has none for it.
int LogbookModeOf(const SpotMode& mode, const ModeTable& modes);

// The rig library's name of the mode a rig is tuned to for a spot: CW;
// USB or LSB as the spot says, SSB as LSB below 10 MHz and USB above; AM,
// FM, RTTY; USB for SSTV; PKTUSB for the data modes (FT8, FT4, PSK ...).
// Empty, so the rig keeps its mode, when the spot has none.
std::string RigModeForSpot(const SpotMode& mode, std::int64_t hz);

}  // namespace kelvo

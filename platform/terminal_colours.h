// The colours a terminal shows for a PC attribute byte.
#pragma once

#include <cstdint>

namespace kelvo {

// Colour numbers are the terminal's (0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white, + 8 for the bright ones).
struct CellColours {
  int fg = 7;
  int bg = 0;
  bool bold = false;     // stands for a bright foreground on 8-colour terminals
  bool reverse = false;  // stands for a background on terminals without colour
  bool operator==(const CellColours&) const = default;
};

// terminalColours: 16 (or more), 8, or 0 for a terminal without colour. On 8
// colours bright foregrounds show bold and bright backgrounds as their dark
// half; without colour any background shows as reverse video.
CellColours ColoursForAttr(std::uint8_t attr, int terminalColours);

// The terminal's colour number of a PC colour 0..15 (16-colour terminals).
int TerminalColourOfPc(int pcColour);

}  // namespace kelvo

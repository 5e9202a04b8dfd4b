#include "platform/terminal_colours.h"

namespace kelvo {

int TerminalColourOfPc(int pcColour) {
  // The PC counts blue, green, red as bits 0..2, the terminal red, green, blue.
  static constexpr int kDark[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kDark[pcColour & 7] + (pcColour & 8);
}

CellColours ColoursForAttr(std::uint8_t attr, int terminalColours) {
  int fg = attr & 0x0F;
  int bg = attr >> 4;
  CellColours colours;
  if (terminalColours >= 16) {
    colours.fg = TerminalColourOfPc(fg);
    colours.bg = TerminalColourOfPc(bg);
  } else if (terminalColours >= 8) {
    colours.fg = TerminalColourOfPc(fg & 7);
    colours.bg = TerminalColourOfPc(bg & 7);
    colours.bold = (fg & 8) != 0;
  } else {
    colours.bold = (fg & 8) != 0;
    colours.reverse = (bg & 7) != 0;
  }
  return colours;
}

}  // namespace kelvo

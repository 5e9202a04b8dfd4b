// The colour roles of the full-screen terminal, which draws outside the
// windowing framework (as the console did) and so has a palette of its
// own: every attribute it draws comes from here.
#pragma once

#include <cstdint>

namespace kelvo::terminal_views {

enum class TerminalRole : std::uint8_t {
  Text,        // the text area and what is cleared: light grey on black
  StatusLine,  // row 25: black on light grey
  Box,         // the question, message, input and help boxes
  LineState,   // row 24 while the line is lost or connecting again
};

constexpr std::uint8_t TerminalColour(TerminalRole role) {
  switch (role) {
    case TerminalRole::Text:
    case TerminalRole::Box:
    case TerminalRole::LineState:
      return 0x07;
    case TerminalRole::StatusLine:
      return 0x70;
  }
  return 0x07;
}

}  // namespace kelvo::terminal_views

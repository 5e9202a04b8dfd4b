// The program's screen and input on the terminal it runs in.
#pragma once

#include <memory>

#include "platform/terminal_input.h"
#include "platform/terminal_screen.h"

namespace kelvo {

// The input reads the screen's terminal; destroy the input first (the
// members' order does so), which gives the terminal back as it was.
struct RealTerminal {
  std::unique_ptr<TerminalScreen> screen;
  std::unique_ptr<TerminalInput> input;
};

// Takes the controlling terminal. Throws std::runtime_error without one.
RealTerminal OpenRealTerminal(const TerminalOptions& options = {});

}  // namespace kelvo

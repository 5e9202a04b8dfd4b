// The program's screen and input on the terminal it runs in.
//
//   kelvo::RealTerminal terminal = kelvo::OpenRealTerminal();  // may throw
//   terminal.screen->Show(image);          // after every change of the image
//   auto event = terminal.input->Wait(ms);  // Key, Mouse, Resize or Close
//
// On Resize the screen has already redrawn the last image in the new size;
// on Close (SIGTERM, SIGHUP, a hang-up) the program should end in order.
// Around a shell or the serial terminal: screen->Suspend(), run it,
// screen->Resume() (which redraws everything). Once the RealTerminal is
// destroyed the terminal is the shell's again and console output may follow.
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

// Takes the controlling terminal. Throws std::runtime_error without one (or
// for a terminal type that terminfo does not know).
RealTerminal OpenRealTerminal(const TerminalOptions& options = {});

}  // namespace kelvo

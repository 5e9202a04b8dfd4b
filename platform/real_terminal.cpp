/*
 * Builds the screen before the input, because the input is constructed on a reference to that
 * screen.
 */
#include "platform/real_terminal.h"

namespace kelvo {

RealTerminal OpenRealTerminal(const TerminalOptions& options) {
  RealTerminal terminal;
  terminal.screen = std::make_unique<TerminalScreen>(options);
  terminal.input = std::make_unique<TerminalInput>(*terminal.screen);
  return terminal;
}

}  // namespace kelvo

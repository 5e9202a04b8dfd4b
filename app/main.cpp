// Kelvo: the program on the terminal it is started in.
#include <cstdio>
#include <exception>

#include "app/kelvo_app.h"
#include "platform/real_terminal.h"

int main() {
  int code = 0;
  try {
    kelvo::SystemClock computerClock;
    kelvo::RealTerminal terminal = kelvo::OpenRealTerminal();
    code = kelvo::RunKelvo(*terminal.screen, *terminal.input, computerClock);
    // Giving the terminal back first, then the banner on the console.
    terminal.input.reset();
    terminal.screen.reset();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvo: %s\n", e.what());
    return 1;
  }
  std::printf("%s\n", kelvo::kClosingBanner);
  return code;
}

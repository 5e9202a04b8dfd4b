// Kelvo: the program on the terminal it is started in.
//   kelvo [LOG.KLV]    kelvo --help    kelvo --version
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/kelvo_app.h"
#include "platform/real_terminal.h"
#include "platform/version.h"

int main(int argc, char** argv) {
  using Action = kelvo::KelvoCommandLine::Action;
  const kelvo::KelvoCommandLine line =
      kelvo::ParseKelvoCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case Action::Help:
      std::fputs(kelvo::kKelvoUsage, stdout);
      return 0;
    case Action::Version:
      std::printf("kelvo %s\n", kelvo::ProgramVersion());
      return 0;
    case Action::BadUsage:
      std::fprintf(stderr, "kelvo: %s\n%s", line.error.c_str(), kelvo::kKelvoUsage);
      return 2;
    case Action::Start:
      break;
  }
  int code = 0;
  try {
    kelvo::SystemClock computerClock;
    kelvo::RealTerminal terminal = kelvo::OpenRealTerminal();
    code = kelvo::RunKelvo(*terminal.screen, *terminal.input, computerClock, line.logPath);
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

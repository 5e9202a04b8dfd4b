/*
 * Reads the arguments once from left to right into a single result, and the first bad one ends the
 * parse with BadUsage. Help outranks Version in either order, and a logbook path survives only
 * when the action is still Start.
 */
#include "app/command_line.h"

namespace kelvo {

const char* const kKelvoUsage =
    "usage: kelvo [LOG.KLV]\n"
    "The logbook on the terminal; with LOG.KLV that logbook is opened at once,\n"
    "without it the logbook is chosen in the file dialog.\n"
    "  -h, --help       this text\n"
    "      --version    the program's version\n";

KelvoCommandLine ParseKelvoCommandLine(const std::vector<std::string>& args) {
  KelvoCommandLine line;
  auto bad = [&](std::string why) {
    line.action = KelvoCommandLine::Action::BadUsage;
    line.error = std::move(why);
    line.logPath.clear();
    return line;
  };
  bool optionsEnded = false;
  for (const std::string& a : args) {
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (a == "--help" || a == "-h")) {
      line.action = KelvoCommandLine::Action::Help;
    } else if (!optionsEnded && a == "--version") {
      if (line.action != KelvoCommandLine::Action::Help)
        line.action = KelvoCommandLine::Action::Version;
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short to count as an option and is taken as a logbook name.
      return bad("unknown option " + a);
    } else if (!line.logPath.empty() || a.empty()) {
      // A second name is refused even after --help, since the path is cleared only once the loop
      // has ended.
      return bad(a.empty() ? "an empty logbook name" : "one logbook at a time");
    } else {
      line.logPath = a;
    }
  }
  if (line.action != KelvoCommandLine::Action::Start) line.logPath.clear();
  return line;
}

}  // namespace kelvo

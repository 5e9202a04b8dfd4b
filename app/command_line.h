// What kelvo is asked to do by its command line: start (on a logbook named
// there, or with the logbook selection), or only print its usage or version.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

struct KelvoCommandLine {
  enum class Action { Start, Help, Version, BadUsage };
  Action action = Action::Start;
  std::string logPath;  // Start: the logbook to open; empty for the selection
  std::string error;    // BadUsage: what was wrong, for standard error
};

// `args` without the program's name. "--" ends the options, so a logbook
// whose name begins with "-" can be named after it.
KelvoCommandLine ParseKelvoCommandLine(const std::vector<std::string>& args);

// The text of --help; a usage error prints it after the error.
extern const char* const kKelvoUsage;

}  // namespace kelvo

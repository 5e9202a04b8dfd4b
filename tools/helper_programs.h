// kelvo-log's helper programs. The commands that draw (map, chart) and
// those that speak to the QSL services (lotw, clublog) are programs of
// their own, so that the other commands load neither cairo and netCDF nor
// curl and its TLS stack. kelvo-log runs a helper in its own place (exec)
// with its own arguments: standard input, output and error, the process,
// its signals and its exit status are the helper's.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace kelvo {

inline constexpr const char* kDrawHelper = "kelvo-log-draw";
inline constexpr const char* kServicesHelper = "kelvo-log-services";

// Replaces the running kelvo-log by the helper `name` (see
// HelperProgramPath), given kelvo-log's own `argv`; returns only when the
// helper cannot be run, with exit status 1 after a message.
int RunHelper(const char* name, char** argv);

struct HelperCommand {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
};

// A helper's main: the command line as kelvo-log takes it (-q/--quiet
// before the command goes on to the command), then the command of
// `commands` it names; exit status 2 for any other.
int HelperMain(int argc, char** argv, std::initializer_list<HelperCommand> commands);

}  // namespace kelvo

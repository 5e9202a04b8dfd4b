/*
 * Hands a command over to a separate executable by replacing the running process and, on the far
 * side, reads the same argument vector from the start again to pick the function that carries it
 * out.
 */
#include "tools/helper_programs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/program_directory.h"

namespace kelvo {

int RunHelper(const char* name, char** argv) {
  const std::string path = HelperProgramPath(name);
  if (path.empty()) {
    std::fprintf(stderr, "kelvo-log: cannot find %s: the program's own path is unknown\n", name);
    return 1;
  }
  // Nothing is buffered yet, but a flush costs nothing and keeps it so.
  std::fflush(nullptr);
  // The helper sees its own path as argv[0], which is where HelperMain takes the name in its
  // messages from.
  argv[0] = const_cast<char*>(path.c_str());
  execv(path.c_str(), argv);
  std::fprintf(stderr, "kelvo-log: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
  return 1;
}

int HelperMain(int argc, char** argv, std::initializer_list<HelperCommand> commands) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> leading;
  while (!args.empty() && (args[0] == "--quiet" || args[0] == "-q")) {
    leading.push_back(args[0]);
    args.erase(args.begin());
  }
  for (const HelperCommand& c : commands) {
    if (args.empty() || args[0] != c.name) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // The quiet switches go to the end: -q map A B reaches the command as A B -q, so its first
    // argument is still the logbook.
    rest.insert(rest.end(), leading.begin(), leading.end());
    return c.run(rest);
  }
  const char* self = argc > 0 ? argv[0] : "kelvo-log";
  if (const char* slash = std::strrchr(self, '/')) self = slash + 1;
  std::fprintf(stderr, "%s: kelvo-log runs it for", self);
  const char* separator = " ";
  for (const HelperCommand& c : commands) {
    std::fprintf(stderr, "%s%s", separator, c.name);
    separator = " and ";
  }
  std::fprintf(stderr, ": see kelvo-log --help\n");
  return 2;
}

}  // namespace kelvo

// Where the program keeps its own files (configuration, country list, QSL
// manager list, help file): the directory named by KELVO_HOME, else
// $XDG_DATA_HOME/kelvo/, else ~/.local/share/kelvo/. Files that the program
// ships are copied there when missing; the operator's own are never touched.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

// The directory path, ending in "/"; created when missing. Empty when no
// directory can be found or made.
std::string FindProgramDirectory();

// Where the shipped data files lie: KELVO_DATA_DIR when set, else the
// installed ones beside an installed program (<prefix>/share/kelvo/ for
// <prefix>/bin/kelvo or a helper in <prefix>/libexec/kelvo/), else the data
// directory of the build, else "data" beside the executable.
std::string ShippedDataDirectory();

// The absolute path of the helper program `name` that the running program
// runs for some of its commands: in <prefix>/libexec/kelvo/ for a program
// installed in <prefix>/bin, else beside the running program (the build
// tree). Worked out from the running program's own path, never from PATH;
// empty when that path cannot be read.
std::string HelperProgramPath(const std::string& name);

// Copies each named file from `from` into `to` unless `to` already has a
// file of that name (in any case). Returns the names copied.
std::vector<std::string> CopyMissingDataFiles(const std::string& from, const std::string& to,
                                              const std::vector<std::string>& names);

}  // namespace kelvo

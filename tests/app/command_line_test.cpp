/*
 * Runs a table of argument lists through ParseKelvoCommandLine and compares the action, logbook
 * path and error text of each result with the expected ones.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

TEST(KelvoCommandLine, StartsOnOneLogbookOrAnswersOrRefuses) {
  using A = KelvoCommandLine::Action;
  // Help wins over version, but an unknown option wins over help, so --help --frob is BadUsage.
  // Only Start rows carry a path, so -h LOG.KLV drops the name; only BadUsage rows carry an error.
  struct Case {
    std::vector<std::string> args;
    A action;
    std::string logPath;
    std::string error;
  } cases[] = {
      {{}, A::Start, "", ""},
      {{"LOG.KLV"}, A::Start, "LOG.KLV", ""},
      {{"--", "-odd.KLV"}, A::Start, "-odd.KLV", ""},
      {{"-"}, A::Start, "-", ""},
      {{"--help"}, A::Help, "", ""},
      {{"-h", "LOG.KLV"}, A::Help, "", ""},
      {{"--version"}, A::Version, "", ""},
      {{"--version", "--help"}, A::Help, "", ""},
      {{"A.KLV", "B.KLV"}, A::BadUsage, "", "one logbook at a time"},
      {{"--frob"}, A::BadUsage, "", "unknown option --frob"},
      {{"LOG.KLV", "-x"}, A::BadUsage, "", "unknown option -x"},
      {{"--help", "--frob"}, A::BadUsage, "", "unknown option --frob"},
      {{""}, A::BadUsage, "", "an empty logbook name"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets keep an empty argument visible in a failure message: one empty name shows as
    // [], no arguments as nothing.
    for (const std::string& a : c.args) shown += "[" + a + "]";
    const KelvoCommandLine line = ParseKelvoCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.logPath, c.logPath) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

}  // namespace
}  // namespace kelvo

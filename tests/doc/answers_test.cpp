// Each program answers on its command line as Unix programs do: --help on
// standard output, --version, and a usage error on standard error with
// exit status 2; kelvo refused starts nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Our own program with fixed words; `home` is where it keeps its files.
ProgramRun RunProgram(const std::string& command, const std::string& home) {
  test::TempDir temp;
  const std::string line = "KELVO_HOME=" + home + " " + command + " >" + temp.File("out") + " 2>" +
                           temp.File("err") + " </dev/null";
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(temp.File("out")),
          Slurp(temp.File("err"))};
}

TEST(CommandLines, HelpVersionAndUsageErrors) {
  const std::string version = "kelvo " KELVO_VERSION "\n";
  struct Case {
    std::string command;
    int status;
    std::string out;  // its start; "" for none at all
    std::string err;  // its start; "" for none at all
  } cases[] = {
      {KELVO_PROGRAM " --help", 0, "usage: kelvo [LOG.KLV]", ""},
      {KELVO_PROGRAM " -h", 0, "usage: kelvo [LOG.KLV]", ""},
      {KELVO_PROGRAM " --version", 0, version, ""},
      {KELVO_PROGRAM " --frob", 2, "", "kelvo: unknown option --frob\nusage: kelvo"},
      {KELVO_PROGRAM " A.KLV B.KLV", 2, "", "kelvo: one logbook at a time\nusage: kelvo"},
      {KELVO_LOG_PROGRAM " --help", 0, "usage:\n  kelvo-log export", ""},
      {KELVO_LOG_PROGRAM " --version", 0, version, ""},
      {KELVO_LOG_PROGRAM " --frob", 2, "", "kelvo-log: unknown option --frob\nusage:"},
      {KELVO_LOG_PROGRAM " -q --frob", 2, "", "kelvo-log: unknown option --frob\nusage:"},
      {KELVO_CTY_PROGRAM " --help", 0, "usage: kelvo-cty convert", ""},
      {KELVO_CTY_PROGRAM " --version", 0, version, ""},
      {KELVO_CTY_PROGRAM " lookup X.LST --help", 0, "usage: kelvo-cty convert", ""},
      {KELVO_CTY_PROGRAM " --frob", 2, "", "kelvo-cty: unknown option --frob\nusage:"},
      {KELVO_CTY_PROGRAM " lookup X.LST -x", 2, "", "kelvo-cty: unknown option -x\nusage:"},
  };
  test::TempDir temp;
  const std::string home = temp.File("home/");
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.command, home);
    EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.out << run.err;
    if (c.out.empty())
      EXPECT_EQ(run.out, "") << c.command;
    else
      EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.command << "\n" << run.out;
    if (c.err.empty())
      EXPECT_EQ(run.err, "") << c.command;
    else
      EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.command << "\n" << run.err;
  }
  // None of them started: no program directory was made.
  EXPECT_FALSE(std::filesystem::exists(home));
}

}  // namespace
}  // namespace kelvo

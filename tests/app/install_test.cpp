// `cmake --install` of this build into a fresh prefix, and the installed
// program run there in tmux on an empty home: the shipped files it copies
// come from the prefix, not from the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/kelvo_tmux.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

// The standard output of a shell command (our own paths only), or nullopt
// when it failed.
std::optional<std::string> Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  if (pclose(pipe.release()) != 0) return std::nullopt;
  return out;
}

TEST(InstalledProgram, RunsFromThePrefixWithTheShippedFilesOfThePrefix) {
  if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir temp;
  const std::string prefix = temp.Sub("prefix"), home = temp.Sub("home");
  ASSERT_TRUE(
      Output("'" KELVO_CMAKE "' --install '" KELVO_BINARY_DIR "' --prefix '" + prefix + "'"));
  const std::string shipped = prefix + "share/kelvo/";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(shipped))
    names.push_back(entry.path().filename().string());
  for (const char* name : {"DXCC.LST", "QSLMGR.LST", "KVHELP.HLP", "PK232.INI"})
    ASSERT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

  // The installed manager list gets a station of its own, so that a copy
  // of it is told from the build's.
  std::ofstream(shipped + "QSLMGR.LST", std::ios::app) << "QX1ABC  QY9ZZ   \r\n";

  test::KelvoRun run = test::KelvoRun::On(home);
  run.program = prefix + "bin/kelvo";
  run.dataDir = "";  // the program's own choice
  test::KelvoInTmux k(run);
  ASSERT_TRUE(test::OpenFirstLogBook(k, home + "LOG1"));
  ASSERT_TRUE(k.Exit());
  // Every installed file is copied into the home.
  for (const std::string& name : names) {
    auto copied = ReadWholeFile(home + name);
    ASSERT_TRUE(copied) << name << " was not copied";
    EXPECT_EQ(*copied, ReadWholeFile(shipped + name).value()) << name;
  }

  // The converter is installed beside it and reads the installed list.
  auto found = Output("'" + prefix + "bin/kelvo-cty' lookup '" + shipped + "DXCC.LST' K1ABC");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, "K1ABC\t1\tU.S.A.\n");
}

}  // namespace
}  // namespace kelvo

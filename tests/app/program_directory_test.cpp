/*
 * Checks in a temporary directory how the program's home is found from KELVO_HOME and how shipped
 * files are copied into it.
 */
#include "app/program_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

class ProgramDirectoryTest : public ::testing::Test {
 protected:
  // The variable belongs to the whole process, so it would otherwise carry over into later tests.
  void TearDown() override { unsetenv("KELVO_HOME"); }
  test::TempDir temp_;
  const std::string root_ = temp_.Path();
};

TEST_F(ProgramDirectoryTest, KelvoHomeIsCreatedAndEndsInASlash) {
  setenv("KELVO_HOME", (root_ + "deep/home").c_str(), 1);
  EXPECT_EQ(FindProgramDirectory(), root_ + "deep/home/");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "deep/home"));
}

TEST_F(ProgramDirectoryTest, ShippedFilesAreCopiedOnlyWhenMissing) {
  std::filesystem::create_directories(root_ + "ship");
  std::filesystem::create_directories(root_ + "home");
  std::ofstream(root_ + "ship/KVHELP.HLP") << "help";
  std::ofstream(root_ + "ship/DXCC.LST") << "shipped";
  // The name differs from the shipped one only in case, and that must count as present.
  std::ofstream(root_ + "home/dxcc.lst") << "the operator's own";
  auto copied = CopyMissingDataFiles(root_ + "ship/", root_ + "home/",
                                     {"KVHELP.HLP", "DXCC.LST", "NONE.LST"});
  // NONE.LST is not among the shipped files: it is passed over, and the result names only what was
  // copied.
  EXPECT_EQ(copied, std::vector<std::string>{"KVHELP.HLP"});
  auto own = ReadWholeFile(root_ + "home/dxcc.lst");
  ASSERT_TRUE(own);
  EXPECT_EQ(std::string(own->begin(), own->end()), "the operator's own");
  EXPECT_TRUE(FileExists(root_ + "home/KVHELP.HLP"));
}

}  // namespace
}  // namespace kelvo

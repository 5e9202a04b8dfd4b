// The kelvo-cty program run as a build would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "lists/country_entry.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/cty_fixture.h"

namespace kelvo {
namespace {

// A status of -1 means there was no exit status to report, as when the pipe could not be opened.
struct ProgramRun {
  int status;
  std::string out;
};

// The arguments pass through a shell unquoted, so spaces separate them. Standard error is thrown
// away, which leaves `out` with standard output alone.
ProgramRun RunProgram(const std::string& args) {
  std::string cmd = std::string(KELVO_CTY_PROGRAM) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ProgramRun run{-1, ""};
  if (!p) return run;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  // The pipe has been read to its end by now; closing it earlier could cut the program off in the
  // middle of its output.
  int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(KelvoCtyTest, ConvertsAndLooksUp) {
  test::TempDir dir;
  dir.Write("cty.dat", kCtyFragment);
  ProgramRun convert = RunProgram("convert " + dir.Path() + "cty.dat " + dir.Path() + "DXCC.LST");
  ASSERT_EQ(convert.status, 0) << convert.out;
  auto list = ReadWholeFile(dir.Path() + "DXCC.LST");
  ASSERT_TRUE(list);
  EXPECT_GT(list->size(), 0u);
  EXPECT_EQ(list->size() % kCountryEntrySize, 0u);
  // The row count the program prints must agree with the size of the file it wrote.
  EXPECT_NE(convert.out.find(std::to_string(list->size() / kCountryEntrySize) + " rows"),
            std::string::npos)
      << convert.out;

  // Each answer line holds the call as typed, the number of candidates and their names, split by
  // tabs.
  ProgramRun lookup = RunProgram("lookup " + dir.Path() + "DXCC.LST kh6abc K1ABC Q1ABC K/W1A");
  EXPECT_EQ(lookup.status, 0);
  EXPECT_EQ(lookup.out,
            "kh6abc\t1\tHawaii\n"
            "K1ABC\t1\tU.S.A.\n"
            "Q1ABC\t0\t\n"
            "K/W1A\t1\tU.S.A.\n");
}

TEST(KelvoCtyTest, ListsThatOverlapShowEveryCandidate) {
  test::TempDir dir;
  std::vector<std::uint8_t> bytes(2 * kCountryEntrySize);
  EncodeCountryEntry({"Q00", "QZZ", "Qland", "", "EU", "28", "14", "1", "2"},
                     ByteSpan(bytes).subspan(0, kCountryEntrySize));
  // This range lies wholly inside Q00 to QZZ, so a call under QH6 falls into both rows.
  EncodeCountryEntry({"QH60", "QH6Z", "Hiland", "", "OC", "61", "31", "1", "2"},
                     ByteSpan(bytes).subspan(kCountryEntrySize));
  dir.Write("DXCC.LST", bytes);
  ProgramRun lookup = RunProgram("lookup " + dir.Path() + "DXCC.LST QH6ABC");
  EXPECT_EQ(lookup.out, "QH6ABC\t2\tQland|Hiland\n");
}

TEST(KelvoCtyTest, FailsOnMissingInputAndBadUse) {
  test::TempDir dir;
  EXPECT_EQ(RunProgram("convert " + dir.Path() + "none.dat " + dir.Path() + "DXCC.LST").status, 1);
  EXPECT_FALSE(FileExists(dir.Path() + "DXCC.LST"));
  // The failed conversion above left no list, so this lookup has no file to read. Failures at work
  // give 1, an unknown command gives 2.
  EXPECT_EQ(RunProgram("lookup " + dir.Path() + "DXCC.LST K1ABC").status, 1);
  EXPECT_EQ(RunProgram("frobnicate").status, 2);
}

}  // namespace
}  // namespace kelvo

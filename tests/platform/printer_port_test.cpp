// The byte destinations of the printer ports against commands and pipes
// that stop taking what is printed: the job is stopped after the patience
// given, nothing is left running, and the operator is told why.
#include "platform/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

// Long enough for a shell to start and read a page on a machine busy with
// the rest of the test run (300 ms was not, now and then).
constexpr int kPatienceMs = 1500;

// Whether process `pid` still runs (a zombie has ended).
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

TEST(PrinterPortTest, ACommandThatHangsIsStoppedAfterThePatience) {
  struct Case {
    const char* what;
    std::string command;  // after "echo $$ > PIDFILE; "
    bool writeFails;      // else Close fails
    const char* reason;
  };
  const Case cases[] = {
      {"never reads", "sleep 60 & echo $! >> %; exec sleep 60", true, "read nothing"},
      {"reads all and never ends", "cat >/dev/null; sleep 60 & echo $! >> %; exec sleep 60", false,
       "had not ended"},
  };
  const std::string page(1 << 20, 'x');  // more than a pipe holds
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string pids = dir.File("pids");
    std::string command = "echo $$ > " + pids + "; " + c.command;
    command.replace(command.find('%'), 1, pids);
    auto out = CommandPipeOutput(command, kPatienceMs);
    std::string error;
    ASSERT_TRUE(out->Open(error)) << error;
    const bool written = out->Write(page, error);
    EXPECT_EQ(written, !c.writeFails) << c.what << ": " << error;
    std::string closeError;
    const bool closed = out->Close(closeError);
    if (!c.writeFails) {
      EXPECT_FALSE(closed) << c.what;
      error = closeError;
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    std::ifstream in(pids);
    for (pid_t pid; in >> pid;) EXPECT_FALSE(Running(pid)) << c.what << ": pid " << pid;
  }
}

TEST(PrinterPortTest, APipeThatTakesNothingStopsTheJob) {
  test::TempDir dir;
  const std::string fifo = dir.File("printer");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that opens the pipe and never reads, like a printer off line.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto out = AppendingFileOutput(fifo, kPatienceMs);
  std::string error;
  ASSERT_TRUE(out->Open(error)) << error;
  EXPECT_FALSE(out->Write(std::string(1 << 20, 'x'), error));
  EXPECT_NE(error.find("took nothing"), std::string::npos) << error;
  EXPECT_TRUE(out->Close(error));
  close(reader);
}

}  // namespace
}  // namespace kelvo

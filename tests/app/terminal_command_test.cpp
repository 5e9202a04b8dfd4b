// "Terminal" (F8) in the whole program: the logbook closed around it, the
// desktop back afterwards, the line kept through a jump-off while the
// operator logs, install errors shown once the desktop is back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/kelvo_app.h"
#include "platform/files.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/serial_peer.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/views/terminal_rig.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class TerminalCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { environment_.Set("KELVO_COM1", peer_.DevicePath()); }
  void TearDown() override {
    if (!s_.Finished()) s_.Finish();
  }
  // From the first start to the main loop with a new logbook LOG1.
  void StartWithNewLogbook() {
    s_.Start([this] { exitCode_ = RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
    ASSERT_TRUE(test::OpenFirstLogBook(s_, home_.File("LOG1")));
  }
  bool ShowsSoon(const std::string& text) {
    return Soon([&] { return s_.Shows(text); });
  }
  // Lets the program run (and its timer pass) until `done` holds, at most
  // five seconds.
  bool Soon(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      s_.Tick();
    }
    return true;
  }
  bool OnDesktop() {
    return s_.Row(0).find("Log") != std::string::npos && !s_.Shows("Packet Mode");
  }
  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir home_;
  test::ProgramEnvironment environment_{home_.Path()};
  test::SerialPeer peer_;
  test::TestSession s_;
  int exitCode_ = -1;
};

TEST_F(TerminalCommandTest, JumpOffKeepsTheLineWhileTheOperatorLogs) {
  termios found = test::ModesOf(peer_.SlaveFd());
  StartWithNewLogbook();
  s_.Press(KeyCode::F8);
  ASSERT_TRUE(s_.Shows("Kelvo V3.01 Packet Mode")) << Dump();
  // The shipped PK232.INI goes first.
  EXPECT_EQ(peer_.ReadUntil("AUTOLF ON\r\n"), "ECHO ON\r\nAUTOLF ON\r\n");
  s_.Type("AT\r");
  EXPECT_EQ(peer_.ReadUntil("\r"), "AT\r");
  s_.Press(AltKey('j'));
  s_.Press(CharKey('y'));
  ASSERT_TRUE(OnDesktop()) << Dump();

  peer_.Send("RING\r\n");
  s_.Press(KeyCode::F2);  // the logbook is open again
  EXPECT_TRUE(s_.Shows("Call")) << Dump();
  s_.Press(KeyCode::Esc);
  s_.Press(KeyCode::F8);
  EXPECT_TRUE(ShowsSoon("RING")) << Dump();
  EXPECT_EQ(s_.Row(0).substr(0, 4), "RING");
  s_.Type("Z");
  EXPECT_EQ(peer_.ReadUntil("Z"), "Z") << "the initialisation file is not sent again";
  s_.Press(AltKey('g'));
  s_.Press(CharKey('y'));
  ASSERT_TRUE(OnDesktop()) << Dump();
  EXPECT_TRUE(test::SameModes(test::ModesOf(peer_.SlaveFd()), found));
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(exitCode_, 0);
}

// The logbook is closed while the terminal runs, but its files are still
// not a capture file: refused, and the logbook opens again afterwards.
TEST_F(TerminalCommandTest, TheLogbookIsNoCaptureFile) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(home_.Path());
  StartWithNewLogbook();
  const auto log = ReadWholeFile(home_.Path() + "LOG1.KLV");
  ASSERT_TRUE(log);
  s_.Press(KeyCode::F8);
  ASSERT_TRUE(s_.Shows("Kelvo V3.01 Packet Mode")) << Dump();
  s_.Press(AltKey('c'));
  s_.Type("log1.klv\r");
  EXPECT_TRUE(s_.Shows("Capture Refused: log1.klv Is a LogBook File")) << Dump();
  // The message stands for two seconds.
  ASSERT_TRUE(Soon([&] { return !s_.Shows("Capture Refused"); })) << Dump();
  s_.Press(AltKey('g'));
  s_.Press(CharKey('y'));
  ASSERT_TRUE(OnDesktop()) << Dump();
  EXPECT_FALSE(s_.Shows("ERROR")) << Dump();
  EXPECT_EQ(ReadWholeFile(home_.Path() + "LOG1.KLV"), log);
  EXPECT_FALSE(std::filesystem::exists(home_.Path() + "log1.klv")) << "no capture made beside it";
  s_.Press(AltKey('x'));
  s_.Finish();
  std::filesystem::current_path(before);
}

TEST_F(TerminalCommandTest, AMissingDeviceIsReportedOnceTheDesktopIsBack) {
  setenv("KELVO_COM1", "/dev/kelvo-no-such-line", 1);
  StartWithNewLogbook();
  s_.Press(KeyCode::F8);
  EXPECT_TRUE(s_.Shows("No Hardware for Port: 1")) << Dump();
  EXPECT_TRUE(s_.Shows("/dev/kelvo-no-such-line: No such file or directory")) << Dump();
  EXPECT_FALSE(s_.Shows("Packet Mode"));
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(OnDesktop()) << Dump();
  EXPECT_FALSE(s_.Shows("No Hardware"));
}

// While the terminal ran, the logbook became a file too large to be one:
// back on the desktop the program says why it cannot open it and lets the
// operator choose another, as after the shell.
TEST_F(TerminalCommandTest, ALogBookThatCannotBeOpenedAfterTheTerminalIsToldAndChosenAgain) {
  StartWithNewLogbook();
  s_.Press(KeyCode::F8);
  ASSERT_TRUE(s_.Shows("Packet Mode")) << Dump();
  std::filesystem::resize_file(home_.File("LOG1.KLV"), (std::uintmax_t{1} << 31) * 125 + 750);
  s_.Press(AltKey('g'));
  s_.Press(CharKey('y'));
  ASSERT_TRUE(s_.Shows("Holds Too Many Records: a LogBook Holds")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Select Log File")) << Dump();
  s_.Type(home_.File("LOG2.KLV") + "\r");
  ASSERT_TRUE(OnDesktop()) << Dump();
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(exitCode_, 0);
  EXPECT_TRUE(std::filesystem::exists(home_.File("LOG2.KLV")));
}

TEST_F(TerminalCommandTest, LeavingTheProgramFromTheTerminalGivesTheLineBack) {
  termios found = test::ModesOf(peer_.SlaveFd());
  StartWithNewLogbook();
  s_.Press(KeyCode::F8);
  ASSERT_TRUE(s_.Shows("Packet Mode")) << Dump();
  EXPECT_FALSE(test::SameModes(test::ModesOf(peer_.SlaveFd()), found));
  s_.Finish();  // as a hang-up or a termination would
  EXPECT_EQ(exitCode_, 0);
  EXPECT_TRUE(test::SameModes(test::ModesOf(peer_.SlaveFd()), found));
  EXPECT_TRUE(std::filesystem::exists(home_.File("LOG1.ZSU"))) << "the logbook was closed in order";
}

TEST_F(TerminalCommandTest, TheLineIsGivenBackAtExitAfterAJumpOff) {
  termios found = test::ModesOf(peer_.SlaveFd());
  StartWithNewLogbook();
  s_.Press(KeyCode::F8);
  s_.Press(AltKey('j'));
  s_.Press(CharKey('Y'));
  ASSERT_TRUE(OnDesktop()) << Dump();
  EXPECT_FALSE(test::SameModes(test::ModesOf(peer_.SlaveFd()), found));
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_TRUE(test::SameModes(test::ModesOf(peer_.SlaveFd()), found));
}

}  // namespace
}  // namespace kelvo

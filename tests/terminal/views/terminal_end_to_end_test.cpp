// The real program in tmux with a modem on its serial line: a pseudo-terminal
// made by socat whose far end answers "OK" to "AT" lines and, some time
// after a dial command, "CONNECT 1200".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/support/kelvo_tmux.h"
#include "tests/support/serial_peer.h"
#include "tests/support/temp_dir.h"

// POSIX leaves this declaration to the program; it hands the test's own environment on to socat.
extern char** environ;

namespace kelvo {
namespace {

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag;
}

termios ModesOf(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return t;
}

// Polls every ten milliseconds. The condition is tested before the deadline, so one that already
// holds succeeds at once.
template <typename Done>
bool Eventually(Done done, int timeoutMs = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// socat on a pseudo-terminal whose slave appears as `link`; the far end is
// a shell script (written beside the link) that acts as a modem.
class SocatModem {
 public:
  // The script turns CR into LF so that the shell reads a line per Enter, and stdbuf keeps tr from
  // holding the bytes back in its buffer. ATD stands before AT* because the first matching pattern
  // wins. The dial answer runs in the background, so other commands are still answered meanwhile,
  // and the mark file is touched after CONNECT has been written.
  SocatModem(const std::string& link, const std::string& sentMark) {
    std::string script = link + ".sh";
    std::ofstream(script)
        << "stdbuf -o0 tr '\\r' '\\n' | while read -r line; do case \"$line\" in\n"
           "  ATD*) (sleep 1; printf 'CONNECT 1200\\r\\n'; touch '"
        << sentMark
        << "') & ;;\n"
           "  AT*) printf 'OK\\r\\n' ;;\n"
           "esac; done\n";
    // With wait-slave, socat holds back the script until a program opens the line.
    std::vector<std::string> argv = {"socat", "pty,link=" + link + ",raw,echo=0,wait-slave",
                                     "EXEC:sh " + script};
    // The spawn call wants writable pointers with a null at the end. They point into argv, which
    // must live until the call returns.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, "socat", nullptr, nullptr, args.data(), environ) != 0) pid_ = -1;
  }
  ~SocatModem() {
    // A failed start leaves -1 here, and kill with -1 would signal every process the user may
    // signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Collects the ended child, so that no zombie is left behind.
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  // The program on the home with its COM1 at `device`.
  std::unique_ptr<test::KelvoInTmux> Start(const std::string& device) {
    test::KelvoRun run = test::KelvoRun::On(home_.Path());
    run.environment = {{"KELVO_COM1", device}};
    return std::make_unique<test::KelvoInTmux>(run);
  }
  test::TempDir home_;
};

TEST_F(TerminalEndToEnd, AModemAnswersAndWhatItSaysDuringAJumpOffWaits) {
  if (system("command -v socat >/dev/null 2>&1") != 0) GTEST_SKIP() << "socat is not installed";
  const std::string link = home_.File("modem");
  const std::string sent = home_.File("connect-sent");
  SocatModem modem(link, sent);
  ASSERT_TRUE(modem.Started());
  // The link appears once socat has made the pseudo-terminal. The program started next needs it to
  // open its port.
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(link); }));

  auto k = Start(link);
  test::TmuxSession& t = k->Tmux();
  ASSERT_TRUE(test::OpenFirstLogBook(*k, home_.File("LOG1")));
  t.SendKeys({"F8"});
  ASSERT_TRUE(t.WaitForText("Packet Mode")) << t.CaptureText();
  t.SendText("AT");
  t.SendKeys({"Enter"});
  ASSERT_TRUE(t.WaitForText("OK")) << t.CaptureText();

  // The modem answers a dial after one second. The jump off follows at once, so that the answer
  // comes while the log is on the screen.
  t.SendText("ATD555");
  t.SendKeys({"Enter"});
  t.SendKeys({"M-j"});
  ASSERT_TRUE(t.WaitForText("Temporary Jump Off?")) << t.CaptureText();
  t.SendText("y");
  ASSERT_TRUE(t.WaitForText("Log")) << t.CaptureText();

  // A contact, logged while the modem speaks.
  t.SendKeys({"F2"});
  ASSERT_TRUE(t.WaitForText("QSO# 1 of 1")) << t.CaptureText();
  t.SendText("W1AW");
  t.SendKeys({"Tab"});
  t.SendText("SSB");
  t.SendKeys({"Tab"});
  t.SendText("14.200");
  t.SendKeys({"M-a"});
  ASSERT_TRUE(t.WaitForText("QSO# 2 of 2")) << t.CaptureText();
  ASSERT_TRUE(k->PressEscape("QSO#"));
  // The mark file proves that the modem has spoken; without this wait, the missing CONNECT on the
  // screen would prove nothing.
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(sent); }));
  EXPECT_EQ(t.CaptureText().find("CONNECT"), std::string::npos);

  t.SendKeys({"F8"});
  // The text was kept while the terminal was away and is shown on the return.
  ASSERT_TRUE(t.WaitForText("CONNECT 1200")) << t.CaptureText();
  t.SendKeys({"M-g"});
  ASSERT_TRUE(t.WaitForText("EXIT - Are You Sure?")) << t.CaptureText();
  t.SendText("y");
  ASSERT_TRUE(Eventually([&] { return t.CaptureText().find("Packet Mode") == std::string::npos; }))
      << t.CaptureText();
  ASSERT_TRUE(k->Exit());
  EXPECT_EQ(std::filesystem::file_size(home_.File("LOG1.KLV")), 750u + 125u);
}

TEST_F(TerminalEndToEnd, ASignalInTheTerminalGivesTheLineBackAsFound) {
  // Each signal gets a new line and a new program, but both passes share the home directory.
  for (int sig : {SIGTERM, SIGHUP}) {
    test::SerialPeer peer;
    termios found = ModesOf(peer.SlaveFd());
    auto k = Start(peer.DevicePath());
    test::TmuxSession& t = k->Tmux();
    ASSERT_TRUE(test::OpenFirstLogBook(*k, home_.File("LOG1")));
    t.SendKeys({"F8"});
    ASSERT_TRUE(t.WaitForText("Packet Mode")) << t.CaptureText();
    // Shows that the terminal did change the line; otherwise the comparison after the signal could
    // succeed without anything being given back.
    EXPECT_FALSE(SameModes(ModesOf(peer.SlaveFd()), found));
    t.Signal(sig);
    // Status 0 means that the program ended by its own exit and was not killed by the signal.
    ASSERT_EQ(t.WaitForExit(), 0) << "signal " << sig << "\n" << t.CaptureText();
    EXPECT_TRUE(SameModes(ModesOf(peer.SlaveFd()), found)) << "signal " << sig;
    // Removed so that the second pass does not start with the configuration of the first.
    std::filesystem::remove(home_.File("KELVO.CNF"));
  }
}

}  // namespace
}  // namespace kelvo

// The terminal screen and input on real pseudo-terminals.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/real_terminal.h"
#include "platform/serial_device.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/serial_peer.h"

namespace kelvo {
namespace {

using test::PseudoTerminal;

// Runs TerminalScreen and TerminalInput against a pseudo-terminal whose far end the test holds.
// Images go in through Show and come out of TakeOutput as escape sequences and UTF-8, while typed
// bytes and raised signals come back from Wait as events. TakeOutput drains what it returns, so a
// test that judges one drawing first empties the output of the step before it. Terminal modes are
// sampled before the screen is built and compared after it lets go. The guard test forks instead,
// because there the process itself has to die.
constexpr const char* kMouseOn = "\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l";
constexpr const char* kAlternateOn = "\x1b[?1049h";
constexpr const char* kAlternateOff = "\x1b[?1049l";

// The input fixture, whose tests raise signals in their own process, passes guard as true; the
// tests that only draw leave it false.
TerminalOptions OptionsFor(const PseudoTerminal& pty, bool guard = false) {
  return TerminalOptions{pty.SlaveFd(), "xterm-256color", guard};
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Only input, output and local flags count here. Character size, parity and speed are left out, so
// the guard test compares c_cflag and the speed of its serial line separately.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag;
}

termios ModesOf(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  return modes;
}

// One byte is one cell, so the text must be CP437 and not UTF-8, and it must end within the row.
// The cast keeps bytes above 127 as they are: '\xC9' is stored as 0xC9 even where char is signed.
ScreenImage ImageWithText(int x, int y, const std::string& cp437, std::uint8_t attr = 0x07) {
  ScreenImage image;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    image.At(x + static_cast<int>(i), y) = {static_cast<std::uint8_t>(cp437[i]), attr};
  }
  return image;
}

TEST(TerminalScreen, TakesTheTerminalAndGivesItBack) {
  PseudoTerminal pty(80, 25);
  termios shell = ModesOf(pty.SlaveFd());
  {
    TerminalScreen screen(OptionsFor(pty));
    termios raw = ModesOf(pty.SlaveFd());
    // Without ICANON bytes arrive before Enter is typed, and without ISIG Ctrl-C arrives as byte 3
    // instead of raising SIGINT.
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // IXON would swallow Ctrl-S and Ctrl-Q as flow control, and ICRNL would turn Enter into a line
    // feed, the same byte as Ctrl-J.
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    std::string out = pty.TakeOutput();
    EXPECT_TRUE(Contains(out, kAlternateOn));
    EXPECT_TRUE(Contains(out, kMouseOn));
    EXPECT_EQ(screen.Colours(), 16);
  }
  EXPECT_TRUE(SameModes(ModesOf(pty.SlaveFd()), shell));
  std::string out = pty.TakeOutput();
  EXPECT_TRUE(Contains(out, kMouseOff));
  EXPECT_TRUE(Contains(out, kAlternateOff));
}

TEST(TerminalScreen, ABrailleCellReachesTheTerminalAsItsUnicodeCharacter) {
  PseudoTerminal pty(80, 25);
  TerminalScreen screen(OptionsFor(pty));
  ScreenImage image = ImageWithText(5, 3, "map:");
  // The flag set to true makes the byte a dot pattern added to U+2800. 0x47 has bits 0, 1, 2 and 6
  // set, giving U+2847; as CP437 the same byte is the letter G, which is what the last check looks
  // for.
  image.At(9, 3) = Cell{0x47, 0x0A, true};   // dots 1, 2, 3 and 7
  image.At(10, 3) = Cell{0xFF, 0x0C, true};  // all eight
  screen.Show(image);
  const std::string out = pty.TakeOutput();
  EXPECT_TRUE(Contains(out, "map:")) << out;
  EXPECT_TRUE(Contains(out, "\u2847")) << out;
  EXPECT_TRUE(Contains(out, "\u28ff")) << out;
  EXPECT_FALSE(Contains(out, "G")) << "the dots are not shown as the CP437 character";
}

TEST(TerminalScreen, SendsOnlyTheCellsThatChanged) {
  PseudoTerminal pty(80, 25);
  TerminalScreen screen(OptionsFor(pty));
  ScreenImage image = ImageWithText(5, 3, "Hello there");
  screen.Show(image);
  EXPECT_TRUE(Contains(pty.TakeOutput(), "Hello there"));

  screen.Show(image);
  // An unchanged image must cost no bytes at all, not even a cursor movement.
  EXPECT_EQ(pty.TakeOutput(), "");

  image.At(40, 20) = {0xC9, 0x07};
  screen.Show(image);
  std::string out = pty.TakeOutput();
  EXPECT_TRUE(Contains(out, "\u2554")) << out;
  EXPECT_FALSE(Contains(out, "Hello"));
  // A whole row would need at least one byte for each of its 80 cells, so fewer than 80 bytes,
  // colour and cursor sequences included, shows that the row was not sent again.
  EXPECT_LT(out.size(), 80u) << out;  // far less than one row
}

TEST(TerminalScreen, ShowsCp437AsUnicodeInPcColours) {
  PseudoTerminal pty(80, 25);
  TerminalScreen screen(OptionsFor(pty));
  pty.TakeOutput();
  // Yellow on blue: the terminal's bright yellow (11) on blue (4).
  screen.Show(ImageWithText(0, 0, "\xC9\xCD\xBB \x90\xA5 \xB0\xDB", 0x1E));
  std::string out = pty.TakeOutput();
  EXPECT_TRUE(Contains(out, "\u2554\u2550\u2557 \u00C9\u00D1 \u2591\u2588")) << out;
  // Attribute 0x1E is foreground 14 on background 1. The PC and the terminal swap the red and blue
  // bits, so 14 becomes 11 and 1 becomes 4. Bright colours start at code 90, giving 90 + (11 - 8)
  // = 93, and backgrounds at 40, giving 44.
  EXPECT_TRUE(Contains(out, "\x1b[93m")) << out;
  EXPECT_TRUE(Contains(out, "\x1b[44m")) << out;
}

TEST(TerminalScreen, EightColourTerminalsShowBrightForegroundsBold) {
  PseudoTerminal pty(80, 25);
  TerminalScreen screen(TerminalOptions{pty.SlaveFd(), "xterm", false});
  EXPECT_EQ(screen.Colours(), 8);
  pty.TakeOutput();
  screen.Show(ImageWithText(0, 0, "bright", 0x1E));  // yellow on blue
  std::string out = pty.TakeOutput();
  // Bold may come as a sequence of its own or as the last parameter of a longer one; both are
  // accepted.
  EXPECT_TRUE(Contains(out, "\x1b[1m") || Contains(out, ";1m")) << out;
  EXPECT_TRUE(Contains(out, "\x1b[33m")) << out;  // yellow's dark half, made bright by bold
  EXPECT_TRUE(Contains(out, "\x1b[44m")) << out;
}

TEST(TerminalScreen, SuspendHandsTheTerminalBackAndResumeRedrawsAll) {
  PseudoTerminal pty(80, 25);
  termios shell = ModesOf(pty.SlaveFd());
  TerminalScreen screen(OptionsFor(pty));
  screen.Show(ImageWithText(0, 1, "before"));
  pty.TakeOutput();

  screen.Suspend();
  EXPECT_TRUE(SameModes(ModesOf(pty.SlaveFd()), shell));
  std::string out = pty.TakeOutput();
  EXPECT_TRUE(Contains(out, kMouseOff));
  EXPECT_TRUE(Contains(out, kAlternateOff));

  screen.Show(ImageWithText(0, 1, "while away"));  // kept, not drawn
  // Another program owns the screen now, so anything written here would land in its output. The
  // image is only remembered, and Resume draws that newer one instead of "before".
  EXPECT_EQ(pty.TakeOutput(), "");

  screen.Resume();
  EXPECT_EQ(ModesOf(pty.SlaveFd()).c_lflag & ICANON, 0u);
  out = pty.TakeOutput();
  EXPECT_TRUE(Contains(out, kAlternateOn));
  EXPECT_TRUE(Contains(out, kMouseOn));
  EXPECT_TRUE(Contains(out, "while away")) << out;
}

TEST(TerminalScreen, WaitsForATerminalTheFrameFitsIn) {
  PseudoTerminal pty(60, 20);
  TerminalScreen screen(OptionsFor(pty));
  EXPECT_FALSE(screen.Placement().fits);
  screen.Show(ImageWithText(0, 0, "frame text"));
  std::string out = pty.TakeOutput();
  EXPECT_TRUE(Contains(out, "needs a terminal of at least 80 x 25")) << out;
  EXPECT_FALSE(Contains(out, "frame text"));

  pty.Resize(100, 30);
  // No TerminalInput exists in this test to act on a size change, so the screen is told directly.
  // It kept the image given while the frame did not fit and draws it now, at (100 - 80) / 2 = 10
  // and (30 - 25) / 2 = 2.
  screen.HandleResize();
  EXPECT_EQ(screen.Placement(), (FramePlacement{10, 2, true}));
  EXPECT_TRUE(Contains(pty.TakeOutput(), "frame text"));
}

// The child takes the terminal and a serial line and ends without giving
// them back; the guard must put both back.
void EndAbruptly(const std::string& how, const std::string& line) {
  auto* screen = new TerminalScreen();  // never destroyed: the process ends first
  // Releasing the port keeps its destructor from running, so nothing but the guard can restore the
  // line.
  SerialPort* port = OpenSerialDevice(line).port.release();
  // An unusual format, so that a line left as the child set it differs from the modes found before
  // the fork.
  if (port != nullptr) port->SetFormat({300, 7, Parity::Even, 2});
  screen->Show(ImageWithText(0, 0, "child"));
  if (how == "segv") raise(SIGSEGV);
  if (how == "abort") std::abort();
  if (how == "term3") {  // three close requests nobody reads
    // raise returns only after a handler has run, so the requests are counted one after another.
    // If all three were survived, the child would reach _exit(99) and fail the case.
    for (int i = 0; i < 3; ++i) raise(SIGTERM);
  }
  if (how == "exit") std::exit(7);
  _exit(99);
}

TEST(TerminalGuard, PutsTheTerminalBackOnEveryAbruptEnd) {
  struct Case {
    std::string how;
    int signal;  // 0: a normal exit
    int exitCode;
  };
  const Case cases[] = {
      {"segv", SIGSEGV, 0}, {"abort", SIGABRT, 0}, {"term3", SIGTERM, 0}, {"exit", 0, 7}};
  for (const auto& c : cases) {
    int master, slave;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    termios shell = ModesOf(slave);
    test::SerialPeer line;
    termios lineFound = ModesOf(line.SlaveFd());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A process can take a controlling terminal only as the leader of a session that has none,
      // so setsid must come before TIOCSCTTY.
      setsid();
      ioctl(slave, TIOCSCTTY, 0);  // the child's controlling terminal: /dev/tty
      setenv("TERM", "xterm-256color", 1);
      EndAbruptly(c.how, line.DevicePath());
    }
    std::string out;
    int status = 0;
    bool ended = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The parent reads while the child still runs, since a full terminal buffer would block the
    // child's writes. It holds the slave open too, so the child's end shows up as a quiet poll and
    // not as a hang-up. Only a 50 ms silence after the child was reaped ends the loop early.
    while (std::chrono::steady_clock::now() < until) {
      pollfd fd{master, POLLIN, 0};
      if (poll(&fd, 1, 50) > 0) {
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
      } else if (ended) {
        break;  // quiet after the end: all output is in
      }
      // Once reaped, the child must not be waited for again; the flag keeps the status that was
      // collected.
      if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
    }
    ASSERT_TRUE(ended) << c.how;
    if (c.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
          << c.how << " status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << c.how;
    }
    EXPECT_TRUE(Contains(out, "child")) << c.how;
    // Only what follows the last drawing counts, so the sequences must come from the ending and
    // not from the start.
    std::string after = out.substr(out.rfind("child"));
    EXPECT_TRUE(Contains(after, kMouseOff)) << c.how;
    EXPECT_TRUE(Contains(after, kAlternateOff)) << c.how;
    EXPECT_TRUE(SameModes(ModesOf(slave), shell)) << c.how;
    termios lineAfter = ModesOf(line.SlaveFd());
    EXPECT_EQ(lineAfter.c_cflag, lineFound.c_cflag) << c.how;
    EXPECT_EQ(cfgetospeed(&lineAfter), cfgetospeed(&lineFound)) << c.how;
    close(master);
    close(slave);
  }
}

class TerminalInputTest : public ::testing::Test {
 protected:
  // Declaration order matters: the screen opens the slave of pty_ and the input refers to the
  // screen. They are destroyed in reverse, so the terminal still exists when the screen gives it
  // back.
  PseudoTerminal pty_{80, 25};
  TerminalScreen screen_{OptionsFor(pty_, true)};
  TerminalInput input_{screen_};

  std::optional<InputEvent> Next(int timeoutMs = 2000) { return input_.Wait(timeoutMs); }
};

TEST_F(TerminalInputTest, DecodesTypedKeys) {
  // In xterm's coding a modifier parameter is one more than its bits, so 5 means 4, Ctrl, and P is
  // the final letter of F1.
  pty_.Type("\x1b[1;5Pa\x03");
  EXPECT_EQ(Next()->key, Key(KeyCode::F1, kModCtrl));
  EXPECT_EQ(Next()->key, CharKey('a'));
  // Ctrl-C asks the program to end, as an interrupt would.
  EXPECT_EQ(Next()->kind, InputEvent::Kind::Close);
  EXPECT_EQ(Next(50), std::nullopt);
}

TEST_F(TerminalInputTest, QueuedGivesWhatWasReadWithoutLookingForMore) {
  pty_.Type("ab");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // both in one read
  EXPECT_EQ(Next()->key, CharKey('a'));
  pty_.Type("c");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(input_.Queued()->key, CharKey('b'));
  EXPECT_EQ(input_.Queued(), std::nullopt) << "c waits for the next Wait";
  EXPECT_EQ(Next()->key, CharKey('c'));
}

TEST_F(TerminalInputTest, CtrlCIsAKeyWhilePassedOn) {
  input_.PassInterruptKey(true);
  pty_.Type("\x03");
  EXPECT_EQ(Next()->key, CtrlKey('c'));
  input_.PassInterruptKey(false);
  pty_.Type("\x03");
  EXPECT_EQ(Next()->kind, InputEvent::Kind::Close);
}

TEST_F(TerminalInputTest, AWakeFromAnotherThreadEndsTheWaitWithoutAnEvent) {
  auto start = std::chrono::steady_clock::now();
  std::thread waker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    input_.Wake();
  });
  // A timeout and a wake both give no event, so the elapsed time tells them apart: under 4 of the
  // 5 seconds means the wake ended the wait.
  EXPECT_EQ(Next(5000), std::nullopt);
  waker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  // A wake before the wait is not lost; keys still come after it.
  input_.Wake();
  EXPECT_EQ(Next(5000), std::nullopt);
  pty_.Type("k");
  EXPECT_EQ(Next()->key, CharKey('k'));
}

TEST_F(TerminalInputTest, LoneEscArrivesAfterTheEscapeDelay) {
  pty_.Type("\x1b");
  auto start = std::chrono::steady_clock::now();
  auto event = Next();
  auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(event);
  EXPECT_EQ(event->key, Key(KeyCode::Esc));
  // The clock starts after the byte was typed, so the measured wait can fall slightly short of the
  // full delay; 5 ms are allowed for that.
  EXPECT_GE(waited, std::chrono::milliseconds(kEscapeDelayMs - 5));
}

TEST_F(TerminalInputTest, ResizeMovesTheFrameAndTheMouse) {
  pty_.Resize(100, 30);
  // The signal is raised by hand because the kernel reports a new size only to the foreground
  // process group of that terminal.
  raise(SIGWINCH);
  auto event = Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::Resize);
  EXPECT_EQ(screen_.Placement(), (FramePlacement{10, 2, true}));
  // Terminal cell (12, 5) 1-based is (11, 4) 0-based: frame cell (1, 2).
  pty_.Type("\x1b[<0;3;3M\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<0;12;5M");
  auto down = Next();
  ASSERT_TRUE(down);  // the press outside the frame was dropped
  EXPECT_EQ(down->mouse, (MouseInput{MouseInput::Kind::Down, 1, 2, kButtonLeft, false}));
  EXPECT_EQ(Next()->mouse.kind, MouseInput::Kind::Up);
  auto second = Next();
  ASSERT_TRUE(second);
  // Only the second press in the same cell is a double click. The first one was expected with
  // false, so the dropped press outside must not count towards it.
  EXPECT_TRUE(second->mouse.doubleClick);
}

TEST_F(TerminalInputTest, CloseSignalsBecomeCloseEvents) {
  raise(SIGTERM);
  auto event = Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::Close);
  // The first request was already taken by Next, so this one is no repeated unread request like
  // those in EndAbruptly, and the process lives on.
  raise(SIGHUP);
  event = Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::Close);
}

TEST_F(TerminalInputTest, InterruptsDuringSuspendAreTheOtherProgramsConcern) {
  screen_.Suspend();
  raise(SIGINT);  // Ctrl-C typed to a program run while the terminal is handed over
  raise(SIGQUIT);
  screen_.Resume();
  EXPECT_EQ(Next(100), std::nullopt);
  raise(SIGINT);  // sent from elsewhere while we hold the terminal
  auto event = Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::Close);
}

TEST_F(TerminalInputTest, AHangUpClosesOnceAndDrawingGoesOnHarmlessly) {
  pty_.HangUp();
  auto event = Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::Close);
  screen_.Show(ImageWithText(0, 0, "nobody sees this"));
  // A hung-up terminal stays readable for poll, so without a memory of the hang-up every wait
  // would return another Close.
  EXPECT_EQ(Next(50), std::nullopt);
}

TEST_F(TerminalInputTest, KeysAreIgnoredWhileTheTerminalIsTooSmall) {
  pty_.Resize(70, 25);
  raise(SIGWINCH);
  EXPECT_EQ(Next()->kind, InputEvent::Kind::Resize);
  pty_.Type("x");
  // The key is read and dropped, not saved for later: after the terminal has grown, the first key
  // to arrive is y.
  EXPECT_EQ(Next(100), std::nullopt);
  pty_.Resize(80, 25);
  raise(SIGWINCH);
  EXPECT_EQ(Next()->kind, InputEvent::Kind::Resize);
  pty_.Type("y");
  EXPECT_EQ(Next()->key, CharKey('y'));
}

}  // namespace
}  // namespace kelvo

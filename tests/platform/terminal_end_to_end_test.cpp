// The terminal demo run in tmux: keys and clicks as a real terminal sends
// them, the screen as a real terminal shows it, and the terminal given back.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>

#include "tests/support/tmux_session.h"

namespace kelvo {
namespace {

using test::TmuxOptions;
using test::TmuxSession;

// Runs the demo in a tmux pane and tests it from outside: keys, text, clicks, resizes and signals
// go in, and captured rows, tmux format variables and the exit code come back. A test first calls
// Start, which waits for the first frame so that no input is sent too early. After an input it
// waits for the event count, another text or the exit before it looks at the result, since the
// demo draws in its own time. Each test has its own session in tmux_, which the helpers share.
class TerminalDemoInTmux : public ::testing::Test {
 protected:
  void Start(TmuxOptions options = {}) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    tmux_ = std::make_unique<TmuxSession>(std::vector<std::string>{TERMINAL_DEMO}, options);
    ASSERT_TRUE(tmux_->WaitForText("Last: none")) << tmux_->CaptureText();
  }

  // Waits until the demo has counted this many events.
  void WaitForEvents(int count) {
    // The blank after the number keeps a count of 1 from matching 10 or 12.
    ASSERT_TRUE(tmux_->WaitForText("Events: " + std::to_string(count) + " "))
        << tmux_->CaptureText();
  }

  std::string Row(int y) {
    auto rows = tmux_->Capture();
    return y < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(y)] : "";
  }

  void ExpectExit(int code) { EXPECT_EQ(tmux_->WaitForExit(), code) << tmux_->CaptureText(); }

  // tmux hides the cursor of a pane whose program ended, so only a running
  // program's cursor tells.
  void ExpectTerminalGivenBack(bool running = false) {
    EXPECT_EQ(tmux_->Query("#{alternate_on}"), "0");
    EXPECT_EQ(tmux_->Query("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
    if (running) {
      EXPECT_EQ(tmux_->Query("#{cursor_flag}"), "1");
    }
  }

  std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(TerminalDemoInTmux, DrawsTheFrameInLineCharactersAndColours) {
  Start();
  // Nine bytes are three characters, as each of these takes three bytes in UTF-8.
  EXPECT_EQ(Row(0).substr(0, 9), "\u2554\u2550\u2550");
  EXPECT_NE(
      Row(3).find(
          "Box: \u250C\u2500\u2510 \u2502 \u2514\u2500\u2518 Shade: \u2591\u2592\u2593\u2588"),
      std::string::npos)
      << Row(3);
  std::string colours = tmux_->CaptureWithColours()[2];
  EXPECT_NE(colours.find("\x1b[91mRed"), std::string::npos) << colours;  // light red
  EXPECT_NE(colours.find("\x1b[92m\x1b[42mGreen"), std::string::npos) << colours;
  EXPECT_EQ(tmux_->Query("#{cursor_x},#{cursor_y} #{cursor_flag}"), "2,9 1");
}

// A description with delays ("$<5>" in vt100's cursor address) is sent
// without them: terminals today need none, and they are no text to show.
TEST_F(TerminalDemoInTmux, PaddingOfTheTerminalDescriptionIsNotShown) {
  TmuxOptions options;
  options.term = "vt100";
  Start(options);
  EXPECT_EQ(Row(0).substr(0, 9), "\u2554\u2550\u2550") << tmux_->CaptureText();
  EXPECT_EQ(tmux_->CaptureText().find("$<"), std::string::npos) << tmux_->CaptureText();
  EXPECT_EQ(tmux_->Query("#{cursor_x},#{cursor_y} #{cursor_flag}"), "2,9 1");
}

// Where writing the last cell would scroll the terminal (auto margins
// without the delayed wrap, as "ansi"), the bottom-right corner still shows.
TEST_F(TerminalDemoInTmux, TheBottomRightCellShowsWithoutScrolling) {
  TmuxOptions options;
  options.term = "ansi";
  Start(options);
  std::string bottom = "\u255A";
  for (int i = 0; i < 78; ++i) bottom += "\u2550";
  bottom += "\u255D";
  EXPECT_EQ(Row(0).substr(0, 9), "\u2554\u2550\u2550") << tmux_->CaptureText();
  EXPECT_EQ(Row(24), bottom) << tmux_->CaptureText();
  EXPECT_NE(Row(23).find("q quits"), std::string::npos) << tmux_->CaptureText();
}

TEST_F(TerminalDemoInTmux, KeysArriveDecoded) {
  Start();
  struct Case {
    std::vector<std::string> keys;  // tmux key names
    std::string text;               // or literal text
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{"F1"}, "", "F1"},          {{"F12"}, "", "F12"},
      {{"M-x"}, "", "Alt-X"},      {{"M-F1"}, "", "Alt-F1"},
      {{"C-F1"}, "", "Ctrl-F1"},   {{"Up"}, "", "Up"},
      {{"Left"}, "", "Left"},      {{"C-Right"}, "", "Ctrl-Right"},
      {{"Home"}, "", "Home"},      {{"End"}, "", "End"},
      {{"PageUp"}, "", "PgUp"},    {{"NPage"}, "", "PgDn"},
      {{"IC"}, "", "Ins"},         {{"DC"}, "", "Del"},
      {{"BTab"}, "", "Shift-Tab"}, {{"Tab"}, "", "Tab"},
      {{"Enter"}, "", "Enter"},    {{"BSpace"}, "", "Backspace"},
      {{"Escape"}, "", "Esc"},     {{"C-b"}, "", "Ctrl-B"},
      {{"C-v"}, "", "Ctrl-V"},     {{"M-7"}, "", "Alt-7"},
      {{}, "\u00e9", "\u00e9"},    {{}, "\u2591", "\u2591"},
  };
  int events = 0;
  for (const auto& c : cases) {
    if (c.keys.empty()) {
      tmux_->SendText(c.text);
    } else {
      tmux_->SendKeys(c.keys);
    }
    // Waiting for the count first makes sure that the row shows this key and not the one before.
    // The blank after the name below keeps F1 from matching F12.
    WaitForEvents(++events);
    EXPECT_NE(Row(5).find("Last: " + c.shown + " "), std::string::npos)
        << "sent " << c.shown << ": " << Row(5);
  }
}

TEST_F(TerminalDemoInTmux, ClicksAndDoubleClicksAtCells) {
  Start();
  tmux_->Click(10, 5);
  // A click is a press and a release, so two events, and the double click adds four. The release
  // has by then replaced the last event, which is why the press is read from its own row.
  WaitForEvents(2);
  EXPECT_NE(Row(7).find("Last press: Mouse Down 10,5 left "), std::string::npos) << Row(7);
  EXPECT_NE(Row(5).find("Last: Mouse Up 10,5 "), std::string::npos) << Row(5);
  tmux_->DoubleClick(20, 12);
  WaitForEvents(6);
  EXPECT_NE(Row(7).find("Last press: Mouse Down 20,12 left double"), std::string::npos) << Row(7);
}

TEST_F(TerminalDemoInTmux, CentredInALargerTerminal) {
  TmuxOptions options;
  options.columns = 100;
  options.rows = 30;
  Start(options);
  // The 80 x 25 frame in 100 x 30 starts at column (100 - 80) / 2 = 10 and row (30 - 25) / 2 = 2,
  // rounded down. The cursor at 2,9 is thus seen at 12,11, a click at 13,6 arrives as 3,4, and the
  // demo's row 7 is row 9 here.
  EXPECT_EQ(Row(2).substr(0, 19), std::string(10, ' ') + "\u2554\u2550\u2550");
  EXPECT_EQ(tmux_->Query("#{cursor_x},#{cursor_y}"), "12,11");
  tmux_->Click(13, 6);
  WaitForEvents(2);
  EXPECT_NE(Row(9).find("Last press: Mouse Down 3,4 left "), std::string::npos) << Row(9);
  tmux_->Click(5, 6);  // outside the frame: nothing
  tmux_->SendKeys({"F2"});
  // The count is 3 because the click sent before F2 added nothing.
  WaitForEvents(3);
  EXPECT_NE(Row(7).find("Last: F2 "), std::string::npos) << Row(7);
}

// A terminal made larger shows the frame centred and nothing of it where it
// stood before, also where clearing takes blanks written one by one (a
// terminal without "bce", as tmux's own "screen").
TEST_F(TerminalDemoInTmux, GrowingTheTerminalLeavesNothingWhereTheFrameWas) {
  TmuxOptions options;
  options.term = "screen";
  Start(options);
  tmux_->Resize(100, 30);
  ASSERT_TRUE(tmux_->WaitForText("Last: Resize")) << tmux_->CaptureText();
  EXPECT_EQ(Row(2).substr(0, 19), std::string(10, ' ') + "\u2554\u2550\u2550");
  EXPECT_EQ(Row(0), "") << tmux_->CaptureText();
  EXPECT_EQ(Row(1), "") << tmux_->CaptureText();
}

TEST_F(TerminalDemoInTmux, WaitsOutATooSmallTerminalAndRedrawsAfter) {
  Start();
  tmux_->Resize(60, 20);
  ASSERT_TRUE(tmux_->WaitForText("needs a terminal of at least 80 x 25")) << tmux_->CaptureText();
  EXPECT_EQ(tmux_->CaptureText().find("\u2554"), std::string::npos) << tmux_->CaptureText();
  tmux_->Resize(80, 25);
  ASSERT_TRUE(tmux_->WaitForText("Last: Resize")) << tmux_->CaptureText();
  EXPECT_EQ(Row(0).substr(0, 9), "\u2554\u2550\u2550");
}

TEST_F(TerminalDemoInTmux, QuitGivesTheTerminalBackAndPrintsOnTheConsole) {
  Start();
  tmux_->SendKeys({"q"});
  ExpectExit(0);
  // The demo counts the q itself before it leaves its loop, hence 1.
  EXPECT_NE(tmux_->ConsoleText().find("terminal demo ended after 1 events"), std::string::npos)
      << tmux_->ConsoleText();
  ExpectTerminalGivenBack();
}

TEST_F(TerminalDemoInTmux, SigtermClosesInOrder) {
  Start();
  tmux_->Signal(SIGTERM);
  // SIGTERM reaches the demo as a close event, so it ends by its normal path with 3 and is not
  // killed by the signal.
  ExpectExit(3);
  EXPECT_NE(tmux_->ConsoleText().find("terminal demo closed"), std::string::npos)
      << tmux_->ConsoleText();
  ExpectTerminalGivenBack();
}

TEST_F(TerminalDemoInTmux, CtrlCClosesInOrder) {
  Start();
  tmux_->SendKeys({"C-c"});
  // Ctrl-C is a close event too, unlike Ctrl-B and Ctrl-V, which arrive as keys.
  ExpectExit(3);
  EXPECT_NE(tmux_->ConsoleText().find("terminal demo closed"), std::string::npos)
      << tmux_->ConsoleText();
  ExpectTerminalGivenBack();
}

TEST_F(TerminalDemoInTmux, ACrashStillGivesTheTerminalBack) {
  Start();
  tmux_->SendKeys({"!"});
  // A death by signal is reported the way a shell does, as 128 plus the signal number, 134 for
  // SIGABRT on Linux. As abort runs no destructors, giving the terminal back cannot depend on
  // them.
  ExpectExit(128 + SIGABRT);
  ExpectTerminalGivenBack();
}

// The shell gets its cursor back also from a screen that had it hidden,
// and its own screen as it left it.
TEST_F(TerminalDemoInTmux, SuspendHandsTheTerminalOverUntilResume) {
  for (bool hideCursor : {false, true}) {
    SCOPED_TRACE(hideCursor ? "cursor hidden" : "cursor shown");
    Start();
    int events = 0;
    if (hideCursor) {
      tmux_->SendKeys({"h"});
      WaitForEvents(++events);
      ASSERT_EQ(tmux_->Query("#{cursor_flag}"), "0");
    }
    tmux_->SendKeys({"s"});
    ASSERT_TRUE(tmux_->WaitForText("demo suspended, type a line")) << tmux_->CaptureText();
    ExpectTerminalGivenBack(true);
    tmux_->SendText("back");  // typed in cooked mode: echoed, ends with Enter
    tmux_->SendKeys({"Enter"});
    WaitForEvents(++events);
    EXPECT_NE(Row(5).find("Last: s "), std::string::npos) << Row(5);
    EXPECT_EQ(tmux_->Query("#{alternate_on}#{mouse_sgr_flag}#{cursor_flag}"),
              hideCursor ? "110" : "111");
    // The shell's screen keeps its lines and its cursor under what was typed.
    tmux_->SendKeys({"q"});
    ExpectExit(0);
    const std::string console = tmux_->ConsoleText();
    const std::size_t note = console.find("demo suspended, type a line\nback\n");
    EXPECT_NE(note, std::string::npos) << console;
    EXPECT_GT(console.find("terminal demo ended after"), note) << console;
  }
}

}  // namespace
}  // namespace kelvo

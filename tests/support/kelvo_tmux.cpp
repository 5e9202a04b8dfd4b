/*
 * Starts the program in a tmux session and drives it as an operator would, sending keys and
 * reading the pane's text. Each wait has its own limit of five seconds, and a step that fails
 * returns the screen's text in its message. WaitGone and WaitForOne share one polling loop, while
 * WaitFor and the wait for the program's end are left to the session.
 */
#include "tests/support/kelvo_tmux.h"

#include <chrono>
#include <thread>

namespace kelvo::test {

namespace {

constexpr int kWaitMs = 5000;

TmuxSession StartProgram(const KelvoRun& run) {
  TmuxOptions options;
  options.columns = run.columns;
  options.rows = run.rows;
  // Tests run side by side: none listens for WSJT-X unless it asks to.
  options.environment = {
      {"KELVO_HOME", run.home}, {"KELVO_DATA_DIR", run.dataDir}, {"KELVO_WSJTX", "off"}};
  options.environment.insert(options.environment.end(), run.environment.begin(),
                             run.environment.end());
  std::vector<std::string> argv{run.program};
  argv.insert(argv.end(), run.arguments.begin(), run.arguments.end());
  // Returned as a temporary, so the session is built directly in tmux_ and is neither copied nor
  // moved.
  return TmuxSession(argv, options);
}

}  // namespace

std::string KelvoRun::ProgramOfThisBuild() { return KELVO_PROGRAM; }
std::string KelvoRun::ShippedDataOfThisBuild() { return KELVO_SHIPPED_DATA; }

KelvoInTmux::KelvoInTmux(const KelvoRun& run) : tmux_(StartProgram(run)) {}

bool KelvoInTmux::WaitFor(const std::string& text) { return tmux_.WaitForText(text, kWaitMs); }

namespace {

// Polls the pane until `found` holds for its text; false at the timeout.
template <class Found>
bool PollScreen(TmuxSession& tmux, Found found) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  // The screen is looked at before the clock, so at least one look is taken however slow the
  // capture is.
  for (;;) {
    if (found(tmux.CaptureText())) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

// A text that was never shown counts as gone at once, so wait for it to appear first where that
// matters.
bool KelvoInTmux::WaitGone(const std::string& text) {
  return PollScreen(
      tmux_, [&](const std::string& shown) { return shown.find(text) == std::string::npos; });
}

int KelvoInTmux::WaitForOne(const std::string& a, const std::string& b) {
  int which = -1;
  PollScreen(tmux_, [&](const std::string& shown) {
    // Set anew at each look, so after a timeout it is -1. When both texts are on the screen, a
    // wins.
    which = shown.find(a) != std::string::npos ? 0 : shown.find(b) != std::string::npos ? 1 : -1;
    return which >= 0;
  });
  return which;
}

::testing::AssertionResult KelvoInTmux::PressEscape(const std::string& shownBefore) {
  tmux_.SendKeys({"Escape"});
  // This wait also keeps the next key apart from the Esc, which works only if shownBefore was on
  // the screen when Esc was sent.
  if (WaitGone(shownBefore)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << shownBefore << "\" stays after Esc:\n" << Text();
}

::testing::AssertionResult KelvoInTmux::Exit() {
  tmux_.SendKeys({"M-x"});
  std::optional<int> status = tmux_.WaitForExit(kWaitMs);
  // An empty status never equals 0, so a program still running at the timeout goes on to the
  // failure below.
  if (status == 0) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  if (status)
    failure << "the program ended with " << *status;
  else
    failure << "the program did not end";
  return failure << " after Alt-X:\n" << Text();
}

}  // namespace kelvo::test

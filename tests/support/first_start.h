// The start of the whole program, as every test that runs the program
// begins it: on a first start the notice that the configuration file is
// missing, then the logbook selection (the logbook typed as a path, created
// when missing) and the About box; then the main loop with the logbook open
// and nothing else on the desktop.
//
// The steps are written once for any driver of the program's screen: the
// in-memory session (OnMemoryScreen in kelvo_on_screen.h) and the real
// terminal in tmux (KelvoInTmux in kelvo_tmux.h). A driver has
//   bool WaitFor(text), bool WaitGone(text): the screen shows the text / no
//     longer shows it (false at the driver's timeout);
//   int WaitForOne(a, b): 0 once the screen shows a, 1 once it shows b, -1
//     at the timeout;
//   void Enter(), void Type(text): keys as the operator gives them;
//   std::string Text(): the screen's rows, for the failure message.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kelvo::test {

constexpr const char* kMissingConfiguration = "Configuration File Not Found";
constexpr const char* kLogBookSelection = "Select Log File";

template <class Driver>
::testing::AssertionResult StartFailed(Driver& screen, const std::string& what) {
  return ::testing::AssertionFailure() << "start: " << what << "; the screen shows\n"
                                       << screen.Text();
}

// From the start to the logbook at `logPath` chosen in the logbook
// selection, with or without the configuration file (a second start of the
// same home); what opening it shows comes next (the About box, or a notice
// before it).
template <class Driver>
::testing::AssertionResult ChooseLogBookAtStart(Driver& screen, const std::string& logPath,
                                                bool mustBeFirstStart = false) {
  const int first = screen.WaitForOne(kMissingConfiguration, kLogBookSelection);
  if (first < 0 || (mustBeFirstStart && first != 0))
    return StartFailed(screen, "no notice of the missing configuration");
  if (first == 0) {
    screen.Enter();
    if (!screen.WaitFor(kLogBookSelection)) return StartFailed(screen, "no logbook selection");
  }
  screen.Type(logPath);
  screen.Enter();
  return ::testing::AssertionSuccess();
}

// From the start to the main loop on the logbook at `logPath`, with or
// without the configuration file.
template <class Driver>
::testing::AssertionResult OpenLogBookAtStart(Driver& screen, const std::string& logPath,
                                              bool mustBeFirstStart = false) {
  if (auto chosen = ChooseLogBookAtStart(screen, logPath, mustBeFirstStart); !chosen) return chosen;
  if (!screen.WaitFor("BRISK AMATEUR SOFTWORKS"))
    return StartFailed(screen, "no About box after " + logPath);
  screen.Enter();
  if (!screen.WaitGone("BRISK AMATEUR SOFTWORKS"))
    return StartFailed(screen, "the About box stays");
  return ::testing::AssertionSuccess();
}

// The first start on a home without a configuration file.
template <class Driver>
::testing::AssertionResult OpenFirstLogBook(Driver& screen, const std::string& logPath) {
  return OpenLogBookAtStart(screen, logPath, true);
}

}  // namespace kelvo::test

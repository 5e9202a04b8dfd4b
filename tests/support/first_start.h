// The first start of the whole program on a home without a configuration
// file, as every test that runs the program begins it: the notice that the
// configuration file is missing, the logbook selection (the logbook typed
// as a path, created when missing) and the About box; then the main loop
// with the logbook open and nothing else on the desktop.
//
// The steps are written once for any driver of the program's screen: the
// in-memory session (OnMemoryScreen in kelvo_on_screen.h) and the real
// terminal in tmux (KelvoInTmux in kelvo_tmux.h). A driver has
//   bool WaitFor(text), bool WaitGone(text): the screen shows the text / no
//     longer shows it (false at the driver's timeout);
//   void Enter(), void Type(text): keys as the operator gives them;
//   std::string Text(): the screen's rows, for the failure message.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kelvo::test {

template <class Driver>
::testing::AssertionResult OpenFirstLogBook(Driver& screen, const std::string& logPath) {
  auto failed = [&](const std::string& what) {
    return ::testing::AssertionFailure() << "first start: " << what << "; the screen shows\n"
                                         << screen.Text();
  };
  if (!screen.WaitFor("Configuration File Not Found"))
    return failed("no notice of the missing configuration");
  screen.Enter();
  if (!screen.WaitFor("Select Log File")) return failed("no logbook selection");
  screen.Type(logPath);
  screen.Enter();
  if (!screen.WaitFor("BRISK AMATEUR SOFTWORKS")) return failed("no About box after " + logPath);
  screen.Enter();
  if (!screen.WaitGone("BRISK AMATEUR SOFTWORKS")) return failed("the About box stays");
  return ::testing::AssertionSuccess();
}

}  // namespace kelvo::test

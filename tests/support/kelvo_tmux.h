// The real program in a real terminal (tmux, 80 x 25) for end-to-end tests,
// and the driver that the first start (first_start.h) takes.
//
//   test::KelvoInTmux k(home.Path());
//   ASSERT_TRUE(test::OpenFirstLogBook(k, home.File("LOG1")));
//   k.Tmux().SendKeys({"F4"});
//   ASSERT_TRUE(k.PressEscape("Station"));  // wait before the next key
//   ASSERT_TRUE(k.Exit());
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/first_start.h"
#include "tests/support/tmux_session.h"

namespace kelvo::test {

struct KelvoRun {
  std::string home;  // KELVO_HOME: the program directory
  // KELVO_DATA_DIR: where the shipped files come from; by default this
  // build's, "" lets the program find its own.
  std::string dataDir = ShippedDataOfThisBuild();
  std::string program = ProgramOfThisBuild();
  std::vector<std::string> arguments;                            // after the program's name
  std::vector<std::pair<std::string, std::string>> environment;  // more variables
  int columns = 80, rows = 25;

  static KelvoRun On(const std::string& home) {
    KelvoRun run;
    run.home = home;
    return run;
  }
  static std::string ProgramOfThisBuild();
  static std::string ShippedDataOfThisBuild();
};

class KelvoInTmux {
 public:
  explicit KelvoInTmux(const std::string& home) : KelvoInTmux(KelvoRun::On(home)) {}
  explicit KelvoInTmux(const KelvoRun& run);

  TmuxSession& Tmux() { return tmux_; }

  // The driver of OpenFirstLogBook; waits up to five seconds.
  bool WaitFor(const std::string& text);
  bool WaitGone(const std::string& text);
  int WaitForOne(const std::string& a, const std::string& b);
  void Enter() { tmux_.SendKeys({"Enter"}); }
  void Type(const std::string& text) { tmux_.SendText(text); }
  std::string Text() { return tmux_.CaptureText(); }

  // Esc, then waits until `shownBefore` has left the screen. The program
  // tells a lone Esc from the start of a key's sequence by the pause after
  // it, so a key sent at once would be read with it as one Alt key (Esc
  // then F1 as Alt-F1): the next key must wait for the Esc to be taken.
  ::testing::AssertionResult PressEscape(const std::string& shownBefore);
  // Alt-X, and the program ends with exit code 0.
  ::testing::AssertionResult Exit();

 private:
  TmuxSession tmux_;
};

}  // namespace kelvo::test

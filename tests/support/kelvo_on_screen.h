// The whole program run inside the test process on the in-memory screen:
// its environment and the driver of the first start.
//
//   test::TempDir home;
//   test::ProgramEnvironment env(home.Path());
//   s.Start([&] { RunKelvo(s.Screen(), s.Input(), s.Clock()); });
//   ASSERT_TRUE(test::OpenFirstLogBook(s, home.File("LOG1")));
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/first_start.h"
#include "tui/testing/test_session.h"

namespace kelvo::test {

// The in-memory session as a driver: every key waits until the program is
// idle, so what it shows is final and nothing needs a timeout.
class OnMemoryScreen {
 public:
  explicit OnMemoryScreen(test::TestSession& s) : s_(s) {}
  bool WaitFor(const std::string& text) { return s_.Shows(text); }
  bool WaitGone(const std::string& text) { return !s_.Shows(text); }
  int WaitForOne(const std::string& a, const std::string& b) {
    return s_.Shows(a) ? 0 : s_.Shows(b) ? 1 : -1;
  }
  void Enter() { s_.Press(KeyCode::Enter); }
  void Type(const std::string& text) { s_.Type(text); }
  std::string Text() {
    std::string out;
    for (const auto& row : s_.Rows()) out += row + "\n";
    return out;
  }

 private:
  test::TestSession& s_;
};

// The environment of the program run inside the test process: its home,
// the shipped files of this build and a shell that returns at once. What
// was set before comes back afterwards.
class ProgramEnvironment {
 public:
  explicit ProgramEnvironment(const std::string& home) {
    Set("KELVO_HOME", home);
    Set("KELVO_DATA_DIR", KELVO_BINARY_DIR "/shipped");
    Set("SHELL", "/bin/true");
    // Tests run side by side: none listens for WSJT-X unless it asks to.
    Set("KELVO_WSJTX", "off");
  }
  ~ProgramEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  ProgramEnvironment(const ProgramEnvironment&) = delete;
  ProgramEnvironment& operator=(const ProgramEnvironment&) = delete;

  // One more variable for this test (KELVO_COM1, KELVO_RIG_MODEL, ...),
  // taken back with the others.
  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

inline ::testing::AssertionResult OpenFirstLogBook(test::TestSession& s,
                                                   const std::string& logPath) {
  OnMemoryScreen screen(s);
  return OpenFirstLogBook(screen, logPath);
}
inline ::testing::AssertionResult OpenLogBookAtStart(test::TestSession& s,
                                                     const std::string& logPath) {
  OnMemoryScreen screen(s);
  return OpenLogBookAtStart(screen, logPath);
}
// The first start up to the logbook chosen, for tests of what opening it
// shows before the About box.
inline ::testing::AssertionResult ChooseFirstLogBook(test::TestSession& s,
                                                     const std::string& logPath) {
  OnMemoryScreen screen(s);
  return ChooseLogBookAtStart(screen, logPath, true);
}

}  // namespace kelvo::test

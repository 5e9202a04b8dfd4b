// The running program on a test session, started as the operator starts it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/kelvo_app.h"
#include "tui/testing/test_session.h"

namespace kelvo::test {

// The screen as text, one row a line, for failure messages.
inline std::string ScreenText(tui::testing::TestSession& s) {
  std::string out;
  for (const auto& r : s.Rows()) out += r + "\n";
  return out;
}

// Starts the program on its first run (no configuration file yet) and
// chooses the logbook at `path`; what the open shows comes next (the About
// box, or a notice before it).
inline void StartProgramOn(tui::testing::TestSession& s, const std::string& path) {
  s.Start([&s] { RunKelvo(s.Screen(), s.Input(), s.Clock()); });
  s.Press(KeyCode::Enter);  // the configuration file is not found
  ASSERT_TRUE(s.Shows("Select Log File")) << ScreenText(s);
  s.Type(path + "\r");
}

}  // namespace kelvo::test

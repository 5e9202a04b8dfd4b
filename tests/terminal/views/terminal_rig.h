// The full-screen terminal on the in-memory screen, driven by scripted keys,
// with a pseudo-terminal as its serial line and the test as the far end.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_device.h"
#include "terminal/terminal_state.h"
#include "terminal/views/terminal_window.h"
#include "tests/support/serial_peer.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo::test {

inline termios ModesOf(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return t;
}

inline bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b);
}

struct TerminalRig {
  // The port opens the peer's device; an opener may be given instead.
  explicit TerminalRig(PortOpener opener = {})
      : state(opener ? std::move(opener) : PortOpener([this](int, std::string& name) {
          name = peer.DevicePath();
          return OpenSerialDevice(name);
        })) {
    state.InitFileSent = true;  // most tests are not about the file
  }

  // Runs the terminal `runs` times; between two runs the program waits for
  // one key (see Between), as the operator works elsewhere meanwhile.
  void Start(int runs = 1) {
    s.Start([this, runs] {
      for (int i = 0; i < runs; ++i) {
        terminal_views::TerminalWindow window(
            s.Screen(), s.Input(), TerminalContext{state, setup, dir.Path(), timer, logBookFiles});
        results.push_back(window.Run());
        if (i + 1 < runs) s.Input().Wait(-1);
      }
    });
  }
  // Ends the wait between two runs.
  void Between() { s.Press(CharKey('!')); }

  // Lets the terminal show what arrived until the screen shows `text`.
  bool ShowsSoon(const std::string& text, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!s.Shows(text)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      s.Tick();
    }
    return true;
  }
  // Row y of the screen, trailing blanks cut.
  std::string Row(int y) {
    std::string row = s.Row(y);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }
  // The two seconds of a message pass.
  void MessageTimePasses() {
    timer.Advance(2000);
    s.Tick();
  }
  void GoodBye() {
    s.Press(AltKey('g'));
    s.Press(CharKey('y'));
  }
  std::string Dump() {
    std::string out;
    for (const auto& r : s.Rows()) out += r + "\n";
    return out;
  }

  SerialPeer peer;
  TempDir dir;
  TerminalState state;
  TerminalSetup setup;
  ManualTimer timer;
  std::vector<std::string> logBookFiles;  // of the logbook "open" before the terminal
  std::vector<terminal_views::TerminalRunResult> results;
  test::TestSession s;  // last: it ends first, while the rest is there
};

}  // namespace kelvo::test

// What the terminal keeps from start-up to exit, between its runs: the
// driver (installed across a jump-off), whether the initialisation file was
// sent, and the capture file (open from Alt-C to Alt-C, across runs).
#pragma once

#include <string>

#include "terminal/capture_file.h"
#include "terminal/port_driver.h"

namespace kelvo {

struct TerminalState {
  explicit TerminalState(PortOpener opener = OpenComPort) : driver(std::move(opener)) {
    driver.SetCapture(&capture);
  }
  // The reader stops before the capture it writes goes.
  ~TerminalState() { driver.RemovePort(); }
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  bool CaptureOn() const { return capture.IsOpen(); }

  PortDriver driver;
  bool InitFileSent = false;
  std::string CaptureFileName;  // as typed, up to 30 characters
  CaptureFile capture;
};

}  // namespace kelvo

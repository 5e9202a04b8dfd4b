// The real terminal as the program's EventSource: reads the raw bytes of the
// terminal that a TerminalScreen holds, decodes them, places mouse events in
// the 80 x 25 frame and marks double clicks. Resize comes from SIGWINCH,
// Close from SIGTERM, SIGHUP, SIGINT or SIGQUIT, or when the terminal hangs
// up (Ctrl-C itself is the key Ctrl-C: the terminal sends no signals).
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "platform/double_click.h"
#include "platform/input.h"
#include "platform/key_decoder.h"
#include "platform/terminal_screen.h"

namespace kelvo {

class TerminalInput : public EventSource {
 public:
  // The screen must outlive the input.
  explicit TerminalInput(TerminalScreen& screen);
  ~TerminalInput() override;
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  std::optional<InputEvent> Wait(int timeoutMs) override;
  std::optional<InputEvent> Queued() override;
  void Wake() override;
  void PassInterruptKey(bool pass) override { passInterrupt_ = pass; }

 private:
  using Clock = std::chrono::steady_clock;

  // Waits for bytes, notices or a wake until the deadline; false when it
  // passed.
  bool WaitOnce(int pollMs);
  // True when a wake came since the last call.
  bool TakeWake();
  void ReadBytes();
  void TakeNotices();
  void Queue(const std::vector<InputEvent>& decoded);

  TerminalScreen& screen_;
  KeyDecoder decoder_;
  DoubleClickDetector doubleClicks_;
  std::deque<InputEvent> queue_;
  Clock::time_point lastBytes_{};
  Clock::time_point start_ = Clock::now();
  std::uint8_t pressedInFrame_ = 0;  // buttons held since a press in the frame
  bool hungUp_ = false;
  bool passInterrupt_ = false;
  int wakePipe_[2] = {-1, -1};
};

}  // namespace kelvo

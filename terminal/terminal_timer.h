// Milliseconds for the terminal: how long its messages stay, and the waits
// of a hang-up. Tests use a timer that they move themselves.
#pragma once

#include <cstdint>

namespace kelvo {

class TerminalTimer {
 public:
  virtual ~TerminalTimer() = default;
  virtual std::int64_t NowMs() const = 0;
  virtual void Sleep(int ms) = 0;
};

// The computer's steady clock.
class SteadyTimer : public TerminalTimer {
 public:
  std::int64_t NowMs() const override;
  void Sleep(int ms) override;
};

// Time that moves only when told to; Sleep moves it at once.
class ManualTimer : public TerminalTimer {
 public:
  std::int64_t NowMs() const override { return now_; }
  void Sleep(int ms) override { now_ += ms; }
  void Advance(int ms) { now_ += ms; }

 private:
  std::int64_t now_ = 0;
};

}  // namespace kelvo

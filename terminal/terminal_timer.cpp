/*
 * Reads a clock that does not run backwards; its zero is arbitrary, so only differences between
 * two readings mean anything.
 */
#include "terminal/terminal_timer.h"

#include <chrono>
#include <thread>

namespace kelvo {

std::int64_t SteadyTimer::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SteadyTimer::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace kelvo

/*
 * Collects text from a descriptor in a string the caller keeps between calls, so input that
 * arrives after one marker is still there for the next search.
 */
#include "tests/support/descriptor_reading.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace kelvo::test {

bool ReadSome(int fd, std::string& received, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (fd < 0 || poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  received.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string TakeUntil(int fd, std::string& received, const std::string& text, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // Fixed once, so input that trickles in cannot stretch the wait.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::size_t at = received.find(text);
    if (at != std::string::npos) {
      std::string out = received.substr(0, at + text.size());
      received.erase(0, at + text.size());
      return out;
    }
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The search comes before this check, so text already received is found even with a timeout of
    // 0.
    if (left <= 0 || !ReadSome(fd, received, static_cast<int>(left))) break;
  }
  std::string out;
  out.swap(received);
  return out;
}

}  // namespace kelvo::test

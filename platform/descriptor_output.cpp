#include "platform/descriptor_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace kelvo {

namespace {
using Clock = std::chrono::steady_clock;

long long MsLeft(Clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

// The bytes waiting in the descriptor's output queue; -1 when it cannot tell.
int Queued(int fd) {
  int waiting = 0;
  return ioctl(fd, TIOCOUTQ, &waiting) == 0 ? waiting : -1;
}

std::string StallReason(int stallMs) {
  if (stallMs % 1000 == 0)
    return "the line took nothing for " + std::to_string(stallMs / 1000) + " seconds";
  return "the line took nothing for " + std::to_string(stallMs) + " ms";
}

// When the line last moved: a write went through, or the output queue
// shrank while nothing more could be written.
class MovementWatch {
 public:
  MovementWatch(int fd, int stallMs) : fd_(fd), stall_(stallMs) {}
  void Moved() {
    last_ = Clock::now();
    queued_ = -1;
  }
  // Looks at the queue; true when it has not moved for the stall time.
  bool Stalled() {
    const int queued = Queued(fd_);
    if (queued >= 0 && queued_ >= 0 && queued < queued_) last_ = Clock::now();
    queued_ = queued;
    return MsLeft(last_ + stall_) <= 0;
  }

 private:
  int fd_;
  std::chrono::milliseconds stall_;
  Clock::time_point last_ = Clock::now();
  int queued_ = -1;
};

// How often a held-back line is looked at for a shrinking queue.
constexpr int kLookMs = 100;
constexpr auto kDrainLook = std::chrono::milliseconds(5);

// Writes all bytes in order. Whenever the descriptor takes nothing,
// `waitMs()` says how long to wait for room (0 or less: give up); `wrote()`
// is told of every write that went through. 0 when all were written, -1
// when it gave up, else the error number.
constexpr int kGaveUp = -1;
template <typename WaitMs, typename Wrote>
int WriteAll(int fd, const std::uint8_t* bytes, std::size_t count, bool socket, WaitMs waitMs,
             Wrote wrote) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = socket ? send(fd, bytes + done, count - done, MSG_NOSIGNAL)
                       : write(fd, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      wrote();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return errno;
    const long long wait = waitMs();
    if (wait <= 0) return kGaveUp;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(wait));
  }
  return 0;
}

}  // namespace

bool WriteWithin(int fd, const std::uint8_t* bytes, std::size_t count, int timeoutMs, bool socket) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  return WriteAll(
             fd, bytes, count, socket, [&] { return MsLeft(deadline); }, [] {}) == 0;
}

void WaitUntilSent(int fd, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int waiting = 0;
    if (ioctl(fd, TIOCOUTQ, &waiting) != 0 || waiting <= 0) return;
    if (MsLeft(deadline) <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool SendWhileMoving(int fd, const std::uint8_t* bytes, std::size_t count, int stallMs, bool socket,
                     std::string& reason) {
  MovementWatch watch(fd, stallMs);
  const int error = WriteAll(
      fd, bytes, count, socket, [&] { return watch.Stalled() ? 0 : kLookMs; },
      [&] { watch.Moved(); });
  bool stalled = error == kGaveUp;
  if (error != 0 && !stalled) {
    reason = std::strerror(error);
    return false;
  }
  while (!stalled && Queued(fd) > 0) {
    stalled = watch.Stalled();
    if (!stalled) std::this_thread::sleep_for(kDrainLook);
  }
  if (stalled) reason = StallReason(stallMs);
  return !stalled;
}

}  // namespace kelvo

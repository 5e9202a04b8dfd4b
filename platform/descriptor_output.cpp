#include "platform/descriptor_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace kelvo {

namespace {
using Clock = std::chrono::steady_clock;

long long MsLeft(Clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}
}  // namespace

bool WriteWithin(int fd, const std::uint8_t* bytes, std::size_t count, int timeoutMs, bool socket) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = socket ? send(fd, bytes + done, count - done, MSG_NOSIGNAL)
                       : write(fd, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    long long left = MsLeft(deadline);
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left));
  }
  return true;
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

}  // namespace kelvo

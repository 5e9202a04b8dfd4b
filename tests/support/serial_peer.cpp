#include "tests/support/serial_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kelvo::test {

namespace {
using Clock = std::chrono::steady_clock;
}

SerialPeer::SerialPeer() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  path_ = name;
  termios raw{};
  tcgetattr(slave_, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave_, TCSANOW, &raw);
}

SerialPeer::~SerialPeer() {
  close(master_);
  close(slave_);
}

void SerialPeer::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("the serial peer cannot write");
    done += static_cast<std::size_t>(n);
  }
}

bool SerialPeer::Fill(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  received_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string SerialPeer::ReadUntil(const std::string& text, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::size_t at = received_.find(text);
    if (at != std::string::npos) {
      std::string out = received_.substr(0, at + text.size());
      received_.erase(0, at + text.size());
      return out;
    }
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    Fill(static_cast<int>(left));
  }
  std::string out;
  out.swap(received_);
  return out;
}

std::string SerialPeer::ReadFor(int quietMs) {
  while (Fill(quietMs)) {
  }
  std::string out;
  out.swap(received_);
  return out;
}

}  // namespace kelvo::test

#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kelvo::test {

namespace {
using Clock = std::chrono::steady_clock;
}

LoopbackServer::LoopbackServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 4) != 0)
    throw std::runtime_error("cannot listen on the loopback interface");
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer() {
  Drop();
  close(listener_);
}

std::string LoopbackServer::HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

bool LoopbackServer::Accept(int timeoutMs) {
  Drop();
  pollfd p{listener_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  return connection_ >= 0;
}

void LoopbackServer::Send(const std::string& bytes) {
  if (send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("the loopback server cannot send");
}

std::string LoopbackServer::ReadUntil(const std::string& text, int timeoutMs) {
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
    if (left <= 0 || connection_ < 0) break;
    pollfd p{connection_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buffer[4096];
    ssize_t n = recv(connection_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received_.append(buffer, static_cast<std::size_t>(n));
  }
  std::string out;
  out.swap(received_);
  return out;
}

void LoopbackServer::Drop() {
  if (connection_ >= 0) close(connection_);
  connection_ = -1;
  received_.clear();
}

}  // namespace kelvo::test

/*
 * Plays the far end of a TCP connection for a test: one listening socket lives as long as the
 * object, while connections come and go on it. Accept must succeed before Send or ReadUntil, since
 * both work on the descriptor it stores.
 */
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/descriptor_reading.h"

namespace kelvo::test {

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
  // Port 0 let the kernel choose, so the real number is read back here for HostPort.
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
  // Done even if no new connection follows, so bytes left from the old one cannot be taken for the
  // new one's.
  Drop();
  pollfd p{listener_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  return connection_ >= 0;
}

void LoopbackServer::Send(const std::string& bytes) {
  // With MSG_NOSIGNAL a connection closed by the program gives an error, and so the exception,
  // instead of a SIGPIPE that would end the test process.
  if (send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("the loopback server cannot send");
}

std::string LoopbackServer::ReadUntil(const std::string& text, int timeoutMs) {
  return TakeUntil(connection_, received_, text, timeoutMs);
}

void LoopbackServer::Drop() {
  if (connection_ >= 0) close(connection_);
  connection_ = -1;
  received_.clear();
}

}  // namespace kelvo::test

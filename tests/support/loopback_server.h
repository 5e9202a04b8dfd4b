// A TCP server on the loopback interface for tests: it listens on a port of
// its own choosing and serves one connection at a time, which the test
// reads and writes as a controller, serial server or cluster would.
#pragma once

#include <string>

namespace kelvo::test {

class LoopbackServer {
 public:
  LoopbackServer();  // throws std::runtime_error
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  // "127.0.0.1:<port>", to follow "tcp:" or "telnet:".
  std::string HostPort() const;

  // Waits for the next connection (the one before is closed); false at the
  // timeout.
  bool Accept(int timeoutMs = 5000);
  void Send(const std::string& bytes);
  // As SerialPeer: all received up to the end of `text`, or what came
  // before the timeout.
  std::string ReadUntil(const std::string& text, int timeoutMs = 5000);
  // Closes the connection, as the far end hanging up.
  void Drop();

 private:
  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
  std::string received_;
};

}  // namespace kelvo::test

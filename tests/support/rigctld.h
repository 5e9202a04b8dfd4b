// Rigs for tests without a radio: the rig library's network daemon with
// its dummy rig on a loopback port, and a listener that takes connections
// and never answers.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kelvo::test {

// A loopback TCP port that nothing listens on now.
int FreeLoopbackPort();

class Rigctld {
 public:
  // Starts the daemon on a free port (or on `port`, to bring it back where
  // it was) and waits until it takes connections; throws
  // std::runtime_error when it does not start.
  Rigctld();
  explicit Rigctld(int port);
  ~Rigctld();
  Rigctld(const Rigctld&) = delete;
  Rigctld& operator=(const Rigctld&) = delete;

  int Port() const { return port_; }
  std::string Address() const;  // "127.0.0.1:PORT", the rig port of model 2
  // Ends the daemon and waits for it.
  void Stop();
  // Runs the rig library's control program against the daemon with these
  // commands ("F", "14205000", "M", "USB", "2400") and returns its output.
  std::string Control(const std::vector<std::string>& commands) const;

 private:
  bool Start();
  int port_ = 0;
  pid_t pid_ = -1;
};

// Accepts connections (the kernel completes them) but never reads or
// writes: a rig that does not answer.
class SilentRig {
 public:
  SilentRig();  // throws std::runtime_error
  ~SilentRig();
  SilentRig(const SilentRig&) = delete;
  SilentRig& operator=(const SilentRig&) = delete;
  std::string Address() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace kelvo::test

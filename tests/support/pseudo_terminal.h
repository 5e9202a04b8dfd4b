// A pseudo-terminal for tests: the program side (slave) is a real terminal
// of a chosen size; everything written to it is collected from the master
// side by a thread, so writers never block.
#pragma once

#include <mutex>
#include <string>
#include <thread>

namespace kelvo::test {

class PseudoTerminal {
 public:
  PseudoTerminal(int columns, int rows);  // throws std::runtime_error
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int SlaveFd() const { return slave_; }
  int MasterFd() const { return master_; }
  // Changes the size the slave reports (the caller sends SIGWINCH if needed).
  void Resize(int columns, int rows);
  // Bytes typed into the terminal, as a keyboard would.
  void Type(const std::string& bytes);
  // Closes the master side, as a terminal window that is closed.
  void HangUp();
  // Waits until nothing was written for quietMs, then returns and forgets
  // all output collected so far.
  std::string TakeOutput(int quietMs = 50);

 private:
  void Collect();
  void StopReader();

  int master_ = -1;
  int slave_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::string output_;
  long long lastWriteMs_ = 0;
  std::thread reader_;
};

}  // namespace kelvo::test

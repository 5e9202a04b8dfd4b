// The far end of a serial line for tests: a pseudo-terminal whose slave
// side the program opens by its path as its serial device, while the test
// reads and writes the master side as the controller or modem would. The
// test keeps a slave descriptor open too, so the master never sees the line
// vanish while the program reopens it, and tcgetattr on it shows the line
// settings the program made.
#pragma once

#include <cstddef>
#include <string>

namespace kelvo::test {

class SerialPeer {
 public:
  SerialPeer();  // throws std::runtime_error
  ~SerialPeer();
  SerialPeer(const SerialPeer&) = delete;
  SerialPeer& operator=(const SerialPeer&) = delete;

  const std::string& DevicePath() const { return path_; }
  int SlaveFd() const { return slave_; }
  // The peer's own end, for a test that reads at a pace of its own.
  int MasterFd() const { return master_; }

  // Bytes from the peer to the program.
  void Send(const std::string& bytes);
  // Waits until what the program sent contains `text`, then returns all it
  // sent up to the end of `text` (the rest is kept for the next call);
  // what arrived so far when the time runs out.
  std::string ReadUntil(const std::string& text, int timeoutMs = 5000);
  // What the program sent within the next quietMs (for "nothing was sent").
  std::string ReadFor(int quietMs);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::string received_;
};

}  // namespace kelvo::test

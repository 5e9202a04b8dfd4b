/*
 * Stands in for a serial device with a pseudo-terminal: the program opens the slave by path_, and
 * the test talks through the master. Both read methods share received_, so what one leaves there
 * the next one returns.
 */
#include "tests/support/serial_peer.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/descriptor_reading.h"

namespace kelvo::test {

SerialPeer::SerialPeer() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  path_ = name;
  termios raw{};
  tcgetattr(slave_, &raw);
  // Raw mode stops echo, line editing and newline translation, so binary bytes pass unchanged both
  // ways.
  cfmakeraw(&raw);
  tcsetattr(slave_, TCSANOW, &raw);
}

SerialPeer::~SerialPeer() {
  close(master_);
  close(slave_);
}

void SerialPeer::Send(const std::string& bytes) {
  std::size_t done = 0;
  // A write may take only part of the bytes, so the rest is offered again.
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("the serial peer cannot write");
    done += static_cast<std::size_t>(n);
  }
}

std::string SerialPeer::ReadUntil(const std::string& text, int timeoutMs) {
  return TakeUntil(master_, received_, text, timeoutMs);
}

std::string SerialPeer::ReadFor(int quietMs) {
  // Bytes left over from an earlier ReadUntil are returned too.
  while (ReadSome(master_, received_, quietMs)) {
  }
  std::string out;
  out.swap(received_);
  return out;
}

}  // namespace kelvo::test

/*
 * Owns an open serial port and the thread that reads it. InstallPort opens the port, clears what
 * an earlier installation left and starts ReadLoop, which passes bytes through Delivered to the
 * ring, the line cutter and the wake callback. Settings are kept as a divisor and control bits,
 * and a change to them rebuilds the whole device format through ApplyFormat. A non-null port_ is
 * what counts as installed, even after the line was lost, until RemovePort stops the thread and
 * releases the port.
 */
#include "terminal/port_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/port_address.h"
#include "setup/value_tables.h"
#include "terminal/line_arithmetic.h"

namespace kelvo {

PortOpenResult OpenComPort(int port, std::string& name) {
  // The name is set before parsing, so a failed open can still tell which device was meant.
  name = ComPortAddressText(port);
  PortOpenResult result;
  auto address = ParsePortAddress(name, result.reason);
  if (!address) return result;
  return OpenSerialPort(*address);
}

PortDriver::PortDriver(PortOpener opener) : opener_(std::move(opener)) {}

PortDriver::~PortDriver() { RemovePort(); }

InstallError PortDriver::InstallPort(int port) {
  InstallError error;
  if (DriverInstalled()) return error;
  if (port < 1 || port > 4) {
    error.code = kInstallInvalidPort;
    return error;
  }
  PortOpenResult opened = opener_(port, error.device);
  // The stop pipe is made only for a port that opened; if that fails, the port is dropped and the
  // branch below reports both failures alike.
  if (opened.port && pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    opened.port.reset();
    opened.reason = std::strerror(errno);
  }
  if (!opened.port) {
    error.code = kInstallNoHardware;
    error.reason = opened.reason;
    return error;
  }
  // Old bytes and an old loss are cleared before the reader starts, so neither can be taken for
  // news of this installation.
  ring_.Reset();
  {
    std::lock_guard lock(hooks_);
    lineLost_.reset();
  }
  port_ = std::move(opened.port);
  // 8 data bits, no parity, one stop bit at the speed found; DTR stays as
  // found, RTS goes on.
  lineControl_ = kInstalledLineControl;
  divisor_ = 0;
  xonXoff_ = ctsRts_ = false;
  ApplyFormat();
  port_->SetRts(true);
  // The reader comes last because ReadLoop uses port_ and stopPipe_ without a lock.
  StartReader();
  return error;
}

void PortDriver::RemovePort() {
  if (!DriverInstalled()) return;
  // The reader must be joined before port_ is reset, as it may be polling or reading that port.
  StopReader();
  port_.reset();
}

void PortDriver::ConfigureLine(const TerminalSetup& setup) {
  if (!DriverInstalled()) return;
  RaiseDtr();
  SetSpeed(SpeedValue(NameAt(SpeedNames, setup.SpeedIndex)));
  // An empty setting becomes a blank, which adds no bits in LineControlBits.
  auto first = [](const std::string& s) { return s.empty() ? ' ' : s[0]; };
  SetLine(first(setup.Parity), first(setup.DataBits), first(setup.StopBits));
  SetFlowControl(setup.XonXoff == 1, setup.CtsRts == 1);
}

void PortDriver::RaiseDtr() {
  if (DriverInstalled()) port_->SetDtr(true);
}

void PortDriver::DropDtr() {
  if (DriverInstalled()) port_->SetDtr(false);
}

void PortDriver::SetSpeed(std::uint16_t bitsPerSecond) {
  if (!DriverInstalled()) return;
  divisor_ = SpeedDivisor(bitsPerSecond);
  ApplyFormat();
}

void PortDriver::SetLine(char parity, char dataBits, char stopBits) {
  if (!DriverInstalled()) return;
  lineControl_ = ApplyLineControl(lineControl_, LineControlBits(parity, dataBits, stopBits));
  ApplyFormat();
}

void PortDriver::SetFlowControl(bool xonXoff, bool ctsRts) {
  if (!DriverInstalled()) return;
  xonXoff_ = xonXoff;
  ctsRts_ = ctsRts;
  ApplyFormat();
}

void PortDriver::ApplyFormat() {
  port_->SetFormat(FormatFor(divisor_, lineControl_, xonXoff_, ctsRts_));
}

bool PortDriver::Send(const std::uint8_t* bytes, std::size_t count) {
  if (!DriverInstalled()) return false;
  return port_->Write(bytes, count);
}

void PortDriver::DrainOutput(int timeoutMs) {
  if (DriverInstalled()) port_->Drain(timeoutMs);
}

void PortDriver::SetWake(std::function<void()> wake) {
  std::lock_guard lock(hooks_);
  wake_ = std::move(wake);
}

void PortDriver::SetReceivedLineHook(ReceivedLineHook hook) {
  std::lock_guard lock(hooks_);
  lineHook_ = std::move(hook);
}

std::optional<std::string> PortDriver::TakeLineLost() {
  std::lock_guard lock(hooks_);
  auto lost = std::move(lineLost_);
  lineLost_.reset();
  return lost;
}

void PortDriver::StartReader() {
  reader_ = std::thread([this] { ReadLoop(); });
}

void PortDriver::StopReader() {
  if (!reader_.joinable()) return;
  // The byte wakes the reader's endless poll; the pipe is closed only after the join, so the
  // reader cannot poll a closed descriptor.
  [[maybe_unused]] ssize_t n = write(stopPipe_[1], "s", 1);
  reader_.join();
  close(stopPipe_[0]);
  close(stopPipe_[1]);
  stopPipe_[0] = stopPipe_[1] = -1;
}

void PortDriver::ReadLoop() {
  std::uint8_t buffer[4096];
  for (;;) {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {port_->ReadFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[0].revents != 0) return;
    if (fds[1].revents == 0) continue;
    std::string reason;
    long n = port_->Read(buffer, sizeof buffer, reason);
    // A hang-up counts as a loss only once a read brings nothing, so bytes still waiting are
    // delivered first.
    if (n == 0 && (fds[1].revents & (POLLHUP | POLLERR)) != 0) {
      n = -1;
      reason = "the line hung up";
    }
    if (n < 0) {
      std::lock_guard lock(hooks_);
      lineLost_ = reason;
      if (wake_) wake_();
      break;
    }
    if (n > 0) Delivered(buffer, static_cast<std::size_t>(n));
  }
  // The line is gone: wait for the stop.
  pollfd stop{stopPipe_[0], POLLIN, 0};
  // Only the stop pipe is watched here, since a hung-up line would make poll return at once, again
  // and again.
  while (poll(&stop, 1, -1) <= 0) {
  }
}

void PortDriver::Delivered(const std::uint8_t* bytes, std::size_t count) {
  std::size_t stored = ring_.Put(bytes, count);
  // With 30 bytes free and 100 arriving, 30 are stored, dropped_ grows by 70 and received_ by 100.
  dropped_ += count - stored;
  received_ += count;
  // Both callbacks run with hooks_ held, so they must not call SetWake, SetReceivedLineHook or
  // TakeLineLost, which lock it again.
  std::lock_guard lock(hooks_);
  if (lineHook_) lines_.Feed(bytes, count, lineHook_);
  if (wake_) wake_();
}

}  // namespace kelvo

/*
 * Runs one communication port with two threads: the program's calls install, configure and send,
 * while a reader thread polls the port and passes what arrives to the ring, the capture file and
 * the hooks. portMutex_ covers the program's calls on the port and the reader's exchange of a lost
 * connection; hooks_ covers the callbacks, the capture pointer and the line state. stopPipe_ ends
 * the reader's waits, and roomFd_ wakes it when the ring has room again. InstallPort has to
 * succeed first: without a port the line and send calls do nothing.
 */
#include "terminal/port_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/port_address.h"
#include "platform/thread_signals.h"
#include "setup/value_tables.h"
#include "terminal/line_arithmetic.h"
#include "terminal/terminal_texts.h"

namespace kelvo {

namespace {
constexpr int kFirstRetrySeconds = 1;
constexpr int kLastRetrySeconds = 60;
}  // namespace

// The name is filled in before the address is parsed, so the caller can show it even when opening
// fails.
PortOpenResult OpenComPort(int port, std::string& name) {
  name = ComPortAddressText(port);
  PortOpenResult result;
  auto address = ParsePortAddress(name, result.reason);
  if (!address) return result;
  return OpenSerialPort(*address);
}

PortDriver::PortDriver(PortOpener opener) : opener_(std::move(opener)) {}

// The reader thread uses this object's members, so it has to be joined before they are destroyed.
PortDriver::~PortDriver() { RemovePort(); }

InstallError PortDriver::InstallPort(int port) {
  InstallError error;
  if (DriverInstalled()) return error;
  if (port < 1 || port > 4) {
    error.code = kInstallInvalidPort;
    return error;
  }
  PortOpenResult opened = opener_(port, error.device);
  if (opened.port && pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    opened.port.reset();
    opened.reason = std::strerror(errno);
  }
  // Port, pipe and event descriptor are needed together: when a later one fails, the earlier ones
  // are released and the failure is reported through the branch below.
  if (opened.port && (roomFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) < 0) {
    opened.port.reset();
    opened.reason = std::strerror(errno);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
    stopPipe_[0] = stopPipe_[1] = -1;
  }
  if (!opened.port) {
    error.code = kInstallNoHardware;
    error.reason = opened.reason;
    std::string unused;
    // The name is parsed again only to tell the caller whether the failed port was a network
    // address.
    auto address = ParsePortAddress(error.device, unused);
    error.network = address && address->kind != PortAddress::Kind::Device;
    return error;
  }
  // The ring and the line state are cleared while no reader runs, so nothing from an earlier port
  // shows up under the new one.
  ring_.Reset();
  {
    std::lock_guard lock(hooks_);
    lineLost_.reset();
    lineState_.clear();
  }
  portNumber_ = port;
  port_ = std::move(opened.port);
  installed_ = true;
  // 8 data bits, no parity, one stop bit at the speed found; DTR stays as
  // found, RTS goes on.
  lineControl_ = kInstalledLineControl;
  divisor_ = 0;
  xonXoff_ = ctsRts_ = false;
  ApplyFormat();
  port_->SetRts(true);
  // The reader comes last because it uses the port, the port number and the descriptors as soon as
  // it runs.
  StartReader();
  return error;
}

void PortDriver::RemovePort() {
  if (!DriverInstalled()) return;
  // The reader uses port_ without a lock, so it must have ended before the port is released.
  // Joining it first also keeps it from setting a line state after the empty one below.
  StopReader();
  installed_ = false;
  port_.reset();
  SetLineState("");
}

void PortDriver::ConfigureLine(const TerminalSetup& setup) {
  if (!DriverInstalled()) return;
  RaiseDtr();
  SetSpeed(SpeedValue(NameAt(SpeedNames, setup.SpeedIndex)));
  auto first = [](const std::string& s) { return s.empty() ? ' ' : s[0]; };
  SetLine(first(setup.Parity), first(setup.DataBits), first(setup.StopBits));
  SetFlowControl(setup.XonXoff == 1, setup.CtsRts == 1);
}

void PortDriver::RaiseDtr() {
  if (!DriverInstalled()) return;
  std::lock_guard lock(portMutex_);
  port_->SetDtr(true);
}

void PortDriver::DropDtr() {
  if (!DriverInstalled()) return;
  std::lock_guard lock(portMutex_);
  port_->SetDtr(false);
}

void PortDriver::SetSpeed(std::uint16_t bitsPerSecond) {
  if (!DriverInstalled()) return;
  // The divisor is kept because each later format change sends the whole format again: 9600 gives
  // 12, which SetLine and SetFlowControl then pass on unchanged.
  divisor_ = SpeedDivisor(bitsPerSecond);
  ApplyFormat();
}

void PortDriver::SetLine(char parity, char dataBits, char stopBits) {
  if (!DriverInstalled()) return;
  // A break in force survives: old value 43h with even parity and 7 data bits (1Ah) gives 5Ah.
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
  std::lock_guard lock(portMutex_);
  port_->SetFormat(FormatFor(divisor_, lineControl_, xonXoff_, ctsRts_));
}

bool PortDriver::Send(const std::uint8_t* bytes, std::size_t count) {
  if (!DriverInstalled()) return false;
  std::lock_guard lock(portMutex_);
  return port_->Write(bytes, count);
}

bool PortDriver::SendWhileMoving(const std::uint8_t* bytes, std::size_t count, int stallMs) {
  if (!DriverInstalled()) return false;
  std::string reason;
  // The lock is held until the sending ends, so other calls on the port, and a reconnecting
  // reader's exchange, wait for it.
  std::lock_guard lock(portMutex_);
  return port_->SendSteadily(bytes, count, stallMs, reason);
}

void PortDriver::DrainOutput(int timeoutMs) {
  if (!DriverInstalled()) return;
  std::lock_guard lock(portMutex_);
  port_->Drain(timeoutMs);
}

std::string PortDriver::PortName() const {
  if (!DriverInstalled()) return "";
  std::lock_guard lock(portMutex_);
  return port_->Name();
}

bool PortDriver::NetworkPort() const {
  if (!DriverInstalled()) return false;
  std::lock_guard lock(portMutex_);
  return port_->IsNetwork();
}

std::size_t PortDriver::TakeReceived(std::uint8_t* out, std::size_t max) {
  std::size_t taken = ring_.Take(out, max);
  // The reader sets holding_ before it looks at the room. So either it sees the room this call
  // made, or this call sees holding_ and wakes it.
  if (taken > 0 && holding_.load()) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(roomFd_, &one, sizeof one);
  }
  return taken;
}

void PortDriver::SetOnScreen(bool onScreen) {
  // The flag is stored before the wake, so that the woken reader finds it changed.
  onScreen_.store(onScreen);
  if (!onScreen && roomFd_ >= 0) {
    std::uint64_t one = 1;  // a reader waiting for room takes everything now
    [[maybe_unused]] ssize_t n = write(roomFd_, &one, sizeof one);
  }
}

void PortDriver::SetCapture(CaptureFile* capture) {
  // Delivered writes to the capture file under the same lock, so once this returns the reader no
  // longer uses the previous one.
  std::lock_guard lock(hooks_);
  capture_ = capture;
}

void PortDriver::SetWake(std::function<void()> wake) {
  std::lock_guard lock(hooks_);
  wake_ = std::move(wake);
}

void PortDriver::SetLineStateHook(std::function<void()> hook) {
  std::lock_guard lock(hooks_);
  stateHook_ = std::move(hook);
}

std::string PortDriver::LineState() const {
  std::lock_guard lock(hooks_);
  return lineState_;
}

void PortDriver::SetLineState(std::string state) {
  std::lock_guard lock(hooks_);
  // An unchanged state calls no hook. Otherwise both hooks run on the thread that made the change,
  // with hooks_ held.
  if (state == lineState_) return;
  lineState_ = std::move(state);
  if (stateHook_) stateHook_();
  if (wake_) wake_();
}

void PortDriver::SetReceivedLineHook(ReceivedLineHook hook) {
  std::lock_guard lock(hooks_);
  lineHook_ = std::move(hook);
}

std::optional<std::string> PortDriver::TakeLineLost() {
  std::lock_guard lock(hooks_);
  auto lost = std::move(lineLost_);
  // An optional that was moved from still holds a value, so without the reset the same loss would
  // be reported again.
  lineLost_.reset();
  return lost;
}

void PortDriver::StartReader() {
  // The program's signals are the main thread's to handle.
  reader_ = StartWorkerThread([this] { ReadLoop(); });
}

void PortDriver::StopReader() {
  if (!reader_.joinable()) return;
  // The byte is never read, so the pipe stays readable and ends whichever wait the reader is in or
  // enters next.
  [[maybe_unused]] ssize_t n = write(stopPipe_[1], "s", 1);
  reader_.join();
  close(stopPipe_[0]);
  close(stopPipe_[1]);
  close(roomFd_);
  stopPipe_[0] = stopPipe_[1] = roomFd_ = -1;
  holding_.store(false);
}

void PortDriver::ReadLoop() {
  std::uint8_t buffer[4096];
  std::uint64_t lostSeen = port_->BytesLostByLine();
  for (;;) {
    // Off screen a full ring does not hold up reading: the capture file and the line hook still
    // get what arrives. On screen no more is read than the ring can take, so with room for 100
    // bytes at most 100 are read.
    std::size_t room = sizeof buffer;
    if (onScreen_.load()) {
      // Announced before the ring is looked at, so that a Take in between
      // is sure to wake the wait below.
      holding_.store(true);
      room = std::min(room, ring_.Room());
      if (room > 0) holding_.store(false);
    }
    // With no room the port's entry is -1, which poll skips; the loop then sleeps until a stop or
    // a wake through roomFd_ instead of spinning on unread data.
    pollfd fds[3] = {{stopPipe_[0], POLLIN, 0},
                     {roomFd_, POLLIN, 0},
                     {room > 0 ? port_->ReadFd() : -1, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      if (LineGone(std::strerror(errno))) continue;
      return;
    }
    if (fds[0].revents != 0) return;
    if (fds[1].revents != 0) {
      // Reading sets the event counter back to zero; otherwise the next poll would return at once.
      std::uint64_t count;
      [[maybe_unused]] ssize_t n = read(roomFd_, &count, sizeof count);
    }
    if (fds[2].revents == 0) continue;
    std::string reason;
    long n = port_->Read(buffer, room, reason);
    // No bytes together with a hang-up is the end of the line, while no bytes alone is harmless
    // and the loop goes on.
    if (n == 0 && (fds[2].revents & (POLLHUP | POLLERR)) != 0) {
      n = -1;
      reason = "the line hung up";
    }
    if (n < 0) {
      if (LineGone(reason)) {
        // The new connection counts its losses by itself, so the comparison starts again from its
        // own figure.
        lostSeen = port_->BytesLostByLine();
        continue;
      }
      return;
    }
    // What the line lost went missing before these bytes were complete.
    CheckLineLoss(lostSeen);
    if (n > 0) Delivered(buffer, static_cast<std::size_t>(n));
  }
}

bool PortDriver::WaitForStop(int timeoutMs) {
  pollfd stop{stopPipe_[0], POLLIN, 0};
  int ready;
  while ((ready = poll(&stop, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  // Only a timeout gives false; a poll that fails counts as a stop. A negative timeout waits
  // without end.
  return ready != 0;
}

bool PortDriver::LineGone(const std::string& reason) {
  {
    std::lock_guard lock(hooks_);
    lineLost_ = reason;
  }
  // A serial line stays as it is until the operator acts (Alt-H, Alt-G);
  // a network port connects again by itself.
  if (!port_->IsNetwork()) {
    SetLineState(LineLostMessage(portNumber_, reason));
    // The thread stays parked here until StopReader, and the false result then ends ReadLoop.
    WaitForStop(-1);
    return false;
  }
  std::string why = reason;
  // The waits double up to the limit: 1, 2, 4, 8, 16, 32 and then 60 seconds each time. Each wait
  // comes before its attempt, and a stop cuts it short.
  for (int seconds = kFirstRetrySeconds;; seconds = std::min(seconds * 2, kLastRetrySeconds)) {
    SetLineState(ReconnectingNote(portNumber_, why, seconds));
    if (WaitForStop(seconds * 1000)) return false;
    std::string name;
    // Connecting may take long, so it is done without portMutex_; until the exchange the program's
    // calls still go to the old port.
    PortOpenResult opened = opener_(portNumber_, name);
    if (opened.port) {
      {
        std::lock_guard lock(portMutex_);
        port_.swap(opened.port);
      }
      opened.port.reset();  // the lost connection, closed outside the lock
      SetLineState(ReconnectedNote(portNumber_));
      return true;
    }
    why = opened.reason;
  }
}

void PortDriver::Delivered(const std::uint8_t* bytes, std::size_t count) {
  // The ring may take only part of the bytes; the rest is counted in dropped_ but still reaches
  // the capture file and the line hook. The bytes are stored before wake_ runs, so the woken
  // program finds them.
  std::size_t stored = ring_.Put(bytes, count);
  dropped_ += count - stored;
  received_ += count;
  std::lock_guard lock(hooks_);
  if (capture_) capture_->Write(bytes, count);
  if (lineHook_) lines_.Feed(bytes, count, lineHook_);
  if (wake_) wake_();
}

void PortDriver::CheckLineLoss(std::uint64_t& seen) {
  std::uint64_t lost = port_->BytesLostByLine();
  if (lost <= seen) return;
  // Only the growth since the last check is reported: 5 seen and 8 now marks 3 lost bytes in the
  // ring and notes them in the capture file.
  std::uint64_t count = lost - seen;
  seen = lost;
  ring_.MarkLoss(count);
  const std::string note = LostBytesNote(count);
  std::lock_guard lock(hooks_);
  if (capture_) capture_->Write(reinterpret_cast<const std::uint8_t*>(note.data()), note.size());
}

}  // namespace kelvo

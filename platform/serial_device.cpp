/*
 * Opens a tty as a raw serial line for one holder and gives it back as it was found. Opening goes
 * from the check against this program's own held devices through the lock to raw mode; only then
 * does a port object take over the descriptor with the settings and modem lines found. Its
 * destructor undoes these steps. The set of held devices is shared by the whole program under one
 * mutex.
 */
#include "platform/serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "platform/descriptor_output.h"
#include "platform/line_restore.h"
#include "platform/text.h"

namespace kelvo {

namespace {

struct SpeedEntry {
  unsigned bps;
  speed_t code;
};
// Must stay in ascending order: NearestLineSpeed keeps the last entry that fits.
constexpr SpeedEntry kSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},      {134, B134},     {150, B150},
    {200, B200},     {300, B300},       {600, B600},      {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},    {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}};

speed_t SpeedCode(unsigned bps) {
  for (const auto& e : kSpeeds)
    if (e.bps == bps) return e.code;
  return B9600;
}

// How long sending waits for a line that holds its bytes back, and how long
// closing waits for what was sent to leave.
constexpr int kSendWaitMs = 1000;
constexpr int kCloseDrainMs = 500;

// The devices this program holds open, so that a second opener here (the
// printer while the terminal holds the line) is told who has it: the lock
// alone cannot tell this program from another.
using DeviceId = std::pair<dev_t, ino_t>;
std::mutex heldMutex;
std::set<DeviceId> held;

// The key is device and inode, so a symbolic link and the device's own path count as the same
// line.
bool HeldHere(const DeviceId& id) {
  std::lock_guard lock(heldMutex);
  return held.count(id) != 0;
}
void Hold(const DeviceId& id) {
  std::lock_guard lock(heldMutex);
  held.insert(id);
}
void LetGo(const DeviceId& id) {
  std::lock_guard lock(heldMutex);
  held.erase(id);
}

class SerialDevice : public SerialPort {
 public:
  SerialDevice(std::string name, int fd, DeviceId id, const termios& found, bool haveModem,
               int foundModem)
      : name_(std::move(name)),
        fd_(fd),
        id_(id),
        found_(found),
        haveModem_(haveModem),
        foundModem_(foundModem) {
    RememberLineSettings(fd_, found_);
    Hold(id_);
  }

  // Settings and modem lines go back while the descriptor is still open; closing it also drops the
  // flock. The held entry goes last, so an opener in this program is refused until the descriptor
  // is closed.
  ~SerialDevice() override {
    // What was sent leaves at the line's own speed before the speed found
    // comes back.
    WaitUntilSent(fd_, kCloseDrainMs);
    tcsetattr(fd_, TCSANOW, &found_);
    if (haveModem_) {
      int bits = 0;
      if (ioctl(fd_, TIOCMGET, &bits) == 0) {
        constexpr int kLines = TIOCM_DTR | TIOCM_RTS;
        // Only DTR and RTS are put back: with both found on and DTR dropped since, RTS alone is
        // raised again.
        bits = (bits & ~kLines) | (foundModem_ & kLines);
        // A hang-up keeps DTR down until the port is opened again.
        if (dtrDropped_) bits &= ~TIOCM_DTR;
        ioctl(fd_, TIOCMSET, &bits);
      }
    }
    ioctl(fd_, TIOCNXCL);
    // Before the close, since the system may give the same descriptor number to another file.
    ForgetLineSettings(fd_);
    close(fd_);
    LetGo(id_);
  }

  const std::string& Name() const override { return name_; }
  int ReadFd() const override { return fd_; }

  long Read(std::uint8_t* out, std::size_t max, std::string& reason) override {
    ssize_t n = read(fd_, out, max);
    if (n > 0) return static_cast<long>(n);
    // The descriptor does not block, so an idle line ends up here and is no error.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    reason = n == 0 ? "the line hung up" : SystemReason();
    return -1;
  }

  bool Write(const std::uint8_t* bytes, std::size_t count) override {
    return WriteWithin(fd_, bytes, count, kSendWaitMs, false);
  }

  void Drain(int timeoutMs) override { WaitUntilSent(fd_, timeoutMs); }

  bool SendSteadily(const std::uint8_t* bytes, std::size_t count, int stallMs,
                    std::string& reason) override {
    return SendWhileMoving(fd_, bytes, count, stallMs, false, reason);
  }

  // Starts from the line's current modes, so raw mode stays and a bitsPerSecond of 0 keeps the
  // speed; if they cannot be read, nothing changes.
  void SetFormat(const LineFormat& format) override {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return;
    SetLineFormat(t, format);
    tcsetattr(fd_, TCSANOW, &t);
  }

  void SetDtr(bool on) override {
    dtrDropped_ = !on;
    ModemLine(TIOCM_DTR, on);
  }
  void SetRts(bool on) override { ModemLine(TIOCM_RTS, on); }

  std::uint64_t BytesLostByLine() override {
    // A real UART counts its overruns; a pseudo-terminal or an adapter
    // without the count answers nothing.
    serial_icounter_struct counts{};
    if (ioctl(fd_, TIOCGICOUNT, &counts) != 0) return 0;
    return static_cast<std::uint64_t>(counts.overrun) +
           static_cast<std::uint64_t>(counts.buf_overrun);
  }

 private:
  void ModemLine(int line, bool on) {
    if (haveModem_) ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line);
  }

  std::string name_;
  int fd_;
  DeviceId id_;
  termios found_;
  bool haveModem_;
  int foundModem_;
  bool dtrDropped_ = false;
};

}  // namespace

// The last entry not above the request wins: 100000 gives 57600, and 20 gives 50, the starting
// value.
unsigned NearestLineSpeed(unsigned bitsPerSecond) {
  unsigned best = kSpeeds[0].bps;
  for (const auto& e : kSpeeds)
    if (e.bps <= bitsPerSecond) best = e.bps;
  return best;
}

void SetLineFormat(termios& t, const LineFormat& format) {
  if (format.bitsPerSecond != 0) {
    speed_t speed = SpeedCode(NearestLineSpeed(format.bitsPerSecond));
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  // Cleared first because the size is a bit field: CS7 or-ed onto CS8 would still read as CS8.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  switch (format.dataBits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    default:
      t.c_cflag |= CS8;
      break;
  }
  if (format.stopBits == 2) t.c_cflag |= CSTOPB;
  switch (format.parity) {
    case Parity::None:
      break;
    case Parity::Odd:
      t.c_cflag |= PARENB | PARODD;
      break;
    case Parity::Even:
      t.c_cflag |= PARENB;
      break;
    case Parity::Mark:
      // CMSPAR makes the parity bit constant: 1 with PARODD, 0 without.
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case Parity::Space:
      t.c_cflag |= PARENB | CMSPAR;
      break;
  }
  if (format.ctsRts) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (format.xonXoff) t.c_iflag |= IXON | IXOFF;
}

PortOpenResult OpenSerialDevice(const std::string& path) {
  PortOpenResult result;
  // Asked before opening: while this program holds the line, a second
  // open of it may already fail for the exclusive use it set.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && HeldHere({st.st_dev, st.st_ino})) {
    result.reason = "in use by this program";
    return result;
  }
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.reason = SystemReason();
    return result;
  }
  // The callers' SystemReason() is evaluated before the close here can change errno.
  auto fail = [&](std::string reason) {
    close(fd);
    result.reason = std::move(reason);
    return std::move(result);
  };
  termios found{};
  if (!isatty(fd) || tcgetattr(fd, &found) != 0) {
    result.notASerialLine = true;
    return fail("not a serial line");
  }
  // Taken from the open descriptor, so the identity held is that of the file opened, even if the
  // path changed since the stat.
  if (fstat(fd, &st) != 0) return fail(SystemReason());
  // Comes before any setting is changed, so a refused open leaves the other holder's modes alone.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    return fail(errno == EWOULDBLOCK ? "in use by another program" : SystemReason());
  int foundModem = 0;
  // A tty without modem lines fails here, and the port then ignores SetDtr and SetRts.
  bool haveModem = ioctl(fd, TIOCMGET, &foundModem) == 0;

  termios raw = found;
  cfmakeraw(&raw);
  raw.c_cflag |= CLOCAL | CREAD;
  // With at least one byte required, an idle line gives EAGAIN, and Read can take 0 as the
  // hang-up.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return fail(SystemReason());
  ioctl(fd, TIOCEXCL);
  result.port = std::make_unique<SerialDevice>(path, fd, DeviceId{st.st_dev, st.st_ino}, found,
                                               haveModem, foundModem);
  return result;
}

}  // namespace kelvo

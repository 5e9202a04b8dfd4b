// The serial port driver: one program-wide instance that holds the open
// port, a reader thread that collects what the line delivers into the
// 12,000-byte receive ring, and the line settings as the driver computes
// them. It stays installed while the operator leaves the terminal for a
// while (the reader goes on filling the ring) and is removed for good on
// the terminal's GoodBye, on a hang-up (then installed again) and when the
// program ends (the destructor).
//
// While the terminal is on the screen (SetOnScreen), a full ring makes the
// reader wait: the system's buffers and the line's flow control (TCP's
// window, RTS/CTS or XON/XOFF when set) then hold the far end back, and
// nothing is lost. While the operator has jumped off, the reader takes
// everything: the capture file gets every byte, the received-line hook
// every line, and the ring keeps the first 12,000 waiting bytes, marking
// how many it left out after them. A network port whose connection drops
// connects again by itself, after 1, 2, 4 ... 60 s, until it is removed.
//
// Install errors: 1 a port number outside 1..4, 2 a port that cannot be
// opened (the device and the system's reason come with it).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/serial_port.h"
#include "setup/setup_data.h"
#include "terminal/capture_file.h"
#include "terminal/receive_ring.h"
#include "terminal/received_lines.h"

namespace kelvo {

constexpr std::uint16_t kInstallOk = 0;
constexpr std::uint16_t kInstallInvalidPort = 1;
constexpr std::uint16_t kInstallNoHardware = 2;

struct InstallError {
  std::uint16_t code = kInstallOk;
  std::string device;  // for code 2: the port as named, and why it failed
  std::string reason;
  bool network = false;  // the port is a network address (tcp:, telnet:)
  bool operator==(const InstallError&) const = default;
};

// Opens port n (1..4); the driver's default opens what KELVO_COMn names.
using PortOpener = std::function<PortOpenResult(int port, std::string& name)>;
PortOpenResult OpenComPort(int port, std::string& name);

class PortDriver {
 public:
  explicit PortDriver(PortOpener opener = OpenComPort);
  ~PortDriver();  // RemovePort
  PortDriver(const PortDriver&) = delete;
  PortDriver& operator=(const PortDriver&) = delete;

  // Success and no change when already installed (whatever port is asked).
  InstallError InstallPort(int port);
  // Gives the line back as found; nothing when not installed.
  void RemovePort();
  bool DriverInstalled() const { return installed_; }

  // RaiseDtr, SetSpeed, SetLine and the flow control of the settings.
  void ConfigureLine(const TerminalSetup& setup);
  void RaiseDtr();
  // The hang-up's drop of the data-terminal-ready line.
  void DropDtr();
  void SetSpeed(std::uint16_t bitsPerSecond);
  void SetLine(char parity, char dataBits, char stopBits);
  void SetFlowControl(bool xonXoff, bool ctsRts);
  std::uint16_t Divisor() const { return divisor_; }
  std::uint8_t LineControl() const { return lineControl_; }

  // Sends bytes; nothing when not installed. False when the line refused.
  bool Send(const std::uint8_t* bytes, std::size_t count);
  // Sends bytes while the line takes them, as one byte at a time would:
  // gives up once the line took nothing for stallMs. Nothing when not
  // installed; false when it gave up or the line failed.
  bool SendWhileMoving(const std::uint8_t* bytes, std::size_t count, int stallMs);
  // Waits (at most timeoutMs) until what was sent has left.
  void DrainOutput(int timeoutMs);

  // The oldest waiting received bytes, up to `max`, never past a point
  // where bytes were lost (TakeLoss then says how many).
  std::size_t TakeReceived(std::uint8_t* out, std::size_t max);
  std::uint64_t TakeLoss() { return ring_.TakeLoss(); }
  std::size_t ReceivedWaiting() const { return ring_.Waiting(); }
  void ResetReceiveBuffer() { ring_.Reset(); }

  // Whether the terminal shows what arrives (a full ring holds the reader
  // back) or the operator has jumped off (the reader takes everything).
  void SetOnScreen(bool onScreen);
  // The capture file the reader appends every received byte to (while it
  // is open); it must outlive the driver's installation.
  void SetCapture(CaptureFile* capture);

  // Called on the reader thread after bytes arrived (or the line was lost).
  void SetWake(std::function<void()> wake);
  // Called on the reader thread whenever LineState changes.
  void SetLineStateHook(std::function<void()> hook);
  // What the operator is to know about the line now, for row 24 and the DX
  // Spots window's title: the line lost, when it is tried again; empty
  // while the line is up.
  std::string LineState() const;
  // Every completed received line, dropped ones included (see
  // received_lines.h); set or cleared at any time.
  void SetReceivedLineHook(ReceivedLineHook hook);

  // Why the line was lost (the reader then stops), once; nullopt otherwise.
  std::optional<std::string> TakeLineLost();
  // All the reader took from the line since the program started, and how
  // much of it the full ring dropped.
  std::uint64_t BytesReceived() const { return received_; }
  std::uint64_t BytesDropped() const { return dropped_; }
  // The installed port's name ("tcp:host:port", "/dev/ttyS0"), empty when
  // none; whether it is a network port.
  std::string PortName() const;
  bool NetworkPort() const;

 private:
  void StartReader();
  void StopReader();
  void ReadLoop();
  // After the line was lost: connects a network port again (false when
  // stopped meanwhile), waits for the stop otherwise.
  bool LineGone(const std::string& reason);
  bool WaitForStop(int timeoutMs);
  void Delivered(const std::uint8_t* bytes, std::size_t count);
  void CheckLineLoss(std::uint64_t& seen);
  void ApplyFormat();
  void SetLineState(std::string state);

  PortOpener opener_;
  int portNumber_ = 0;
  bool installed_ = false;  // the program's thread's alone
  // Replaced by the reader on a reconnection; the program's thread holds
  // portMutex_ while it uses the port, the reader while it replaces it.
  mutable std::mutex portMutex_;
  std::unique_ptr<SerialPort> port_;
  std::uint16_t divisor_ = 0;  // 0 until SetSpeed: the device's speed as found
  std::uint8_t lineControl_ = 0;
  bool xonXoff_ = false;
  bool ctsRts_ = false;

  ReceiveRing ring_;
  ReceivedLines lines_;  // the reader's alone
  std::thread reader_;
  int stopPipe_[2] = {-1, -1};  // made at installation, ends the reader
  int roomFd_ = -1;             // an eventfd: the ring has room again
  std::atomic<bool> onScreen_{false};
  std::atomic<bool> holding_{false};  // the reader waits for room
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::uint64_t> dropped_{0};

  mutable std::mutex hooks_;  // guards the callbacks, lineLost_, lineState_, capture_
  std::function<void()> wake_;
  std::function<void()> stateHook_;
  ReceivedLineHook lineHook_;
  std::optional<std::string> lineLost_;
  std::string lineState_;
  CaptureFile* capture_ = nullptr;
};

}  // namespace kelvo

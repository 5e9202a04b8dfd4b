// One open serial line, whatever carries it: a serial device (a UART, a USB
// adapter, a pseudo-terminal) or a network connection to a controller,
// serial server or cluster. A small interface with one real backend per kind
// (serial_device, network_port); tests run the same backends on real
// pseudo-terminals and loopback sockets.
//
// Threads: Read is called by one reader thread; everything else by the
// program's thread. Destroying the port gives the line back as it was found
// (settings, modem lines, the lock) and closes it; the reader must have
// stopped by then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/port_address.h"

namespace kelvo {

enum class Parity : std::uint8_t { None, Odd, Even, Mark, Space };

struct LineFormat {
  unsigned bitsPerSecond = 9600;  // 0: the speed the device has
  int dataBits = 8;               // 5..8
  Parity parity = Parity::None;
  int stopBits = 1;  // 1 or 2
  bool xonXoff = false;
  bool ctsRts = false;
  bool operator==(const LineFormat&) const = default;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // The port as named ("/dev/ttyUSB0", "telnet:dx.example.net:7300").
  virtual const std::string& Name() const = 0;
  // Readable (poll for POLLIN) when Read has something: bytes or the end.
  virtual int ReadFd() const = 0;
  // The data bytes that arrived, with the protocol's own bytes taken out:
  // their number (0 when there is nothing for now), or -1 when the line is
  // gone (the connection closed, the device removed), `reason` saying why.
  virtual long Read(std::uint8_t* out, std::size_t max, std::string& reason) = 0;
  // Sends the bytes in order, waiting up to a second for room when the line
  // holds them back; false when they could not all be sent.
  virtual bool Write(const std::uint8_t* bytes, std::size_t count) = 0;
  // Waits until what was written has left, at most timeoutMs.
  virtual void Drain(int timeoutMs) = 0;
  // For a printer, which may take a page slowly: sends the bytes in order
  // and waits until they have left, for as long as the line keeps taking
  // them; false with the reason when it took nothing for stallMs, or failed.
  virtual bool SendSteadily(const std::uint8_t* bytes, std::size_t count, int stallMs,
                            std::string& reason) = 0;

  // Line settings and modem-control lines; a port without them ignores the
  // calls (and so does a device without modem lines, a pseudo-terminal).
  // A DTR dropped last stays down when the port is given back (a hang-up).
  virtual void SetFormat(const LineFormat&) {}
  virtual void SetDtr(bool) {}
  virtual void SetRts(bool) {}

  // Bytes the line itself lost since it was opened (a UART's overruns, as
  // the system counts them): at least this many; 0 where nothing counts.
  virtual std::uint64_t BytesLostByLine() { return 0; }
  // A network connection (tcp:, telnet:), not a serial line.
  virtual bool IsNetwork() const { return false; }
};

struct PortOpenResult {
  std::unique_ptr<SerialPort> port;  // null when the port could not be opened
  std::string reason;                // then the system's reason
  bool notASerialLine = false;       // a device path that is no tty (/dev/usb/lp0)
};

// Opens the port that the address names: a device is put in raw mode and
// locked for one opener alone (a second opener, in this program or
// another, is refused until it is given back); a network port connects
// (waiting at most a few seconds).
PortOpenResult OpenSerialPort(const PortAddress& address);

}  // namespace kelvo

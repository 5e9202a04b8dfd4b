// Where a COM port of the program leads. Port n (1..4) is named by the
// environment variable KELVO_COMn; unset, it is /dev/ttyS0 .. /dev/ttyS3.
// The value is a serial device path, or "tcp:HOST:PORT" / "telnet:HOST:PORT"
// for a controller, serial server or cluster reached over the network (an
// IPv6 host in brackets: "tcp:[::1]:7300").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

struct PortAddress {
  enum class Kind { Device, Tcp, Telnet };
  Kind kind = Kind::Device;
  std::string path;  // Device
  std::string host;  // Tcp, Telnet (without brackets)
  std::string port;  // Tcp, Telnet: a number or a service name
  bool operator==(const PortAddress&) const = default;
};

// The text as given; nullopt (with the reason) when it names nothing usable:
// an empty text, or a network address without host or port.
std::optional<PortAddress> ParsePortAddress(std::string_view text, std::string& reason);

// The text that names COM port n: $KELVO_COMn when set and not empty,
// otherwise "/dev/ttyS" + (n - 1).
std::string ComPortAddressText(int n);

}  // namespace kelvo

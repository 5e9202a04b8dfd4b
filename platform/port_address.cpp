/*
 * Turns the text that names a port into a device path or a network host and port, and finds that
 * text for a COM port in the environment or a default.
 */
#include "platform/port_address.h"

#include <cstdlib>

namespace kelvo {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::optional<PortAddress> ParseNetwork(PortAddress::Kind kind, std::string_view rest,
                                        std::string& reason) {
  PortAddress a;
  a.kind = kind;
  // The last colon divides host from port, since an IPv6 host has colons of its own: "[::1]:7300"
  // gives "[::1]" and "7300", and the brackets then come off.
  std::size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos) {
    reason = "no port number after the host";
    return std::nullopt;
  }
  std::string_view host = rest.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  a.host = std::string(host);
  a.port = std::string(rest.substr(colon + 1));
  if (a.host.empty() || a.port.empty()) {
    reason = a.host.empty() ? "no host" : "no port number after the host";
    return std::nullopt;
  }
  return a;
}

}  // namespace

std::optional<PortAddress> ParsePortAddress(std::string_view text, std::string& reason) {
  if (StartsWith(text, "tcp:")) return ParseNetwork(PortAddress::Kind::Tcp, text.substr(4), reason);
  if (StartsWith(text, "telnet:"))
    return ParseNetwork(PortAddress::Kind::Telnet, text.substr(7), reason);
  if (text.empty()) {
    reason = "no device named";
    return std::nullopt;
  }
  PortAddress a;
  // Text without a network prefix is taken as a path, without looking whether the device exists.
  a.path = std::string(text);
  return a;
}

std::string ComPortAddressText(int n) {
  std::string name = "KELVO_COM" + std::to_string(n);
  const char* value = std::getenv(name.c_str());
  if (value != nullptr && *value != '\0') return value;
  return "/dev/ttyS" + std::to_string(n - 1);
}

}  // namespace kelvo

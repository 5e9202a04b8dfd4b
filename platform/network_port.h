// The network backends: a TCP connection to a controller or serial server
// ("tcp:"), or the same with the least of the telnet protocol for a
// cluster's telnet port ("telnet:"). Line settings and modem lines do not
// apply; hanging up closes the connection (a new open connects again).
#pragma once

#include <string>

#include "platform/serial_port.h"

namespace kelvo {

// Connects within connectTimeoutMs (each of the host's addresses in turn).
PortOpenResult OpenNetworkPort(const PortAddress& address, int connectTimeoutMs = 5000);

}  // namespace kelvo

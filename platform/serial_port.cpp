/*
 * Chooses the backend by the address: a device opens as a tty, any other kind as a network port.
 */
#include "platform/serial_port.h"

#include "platform/network_port.h"
#include "platform/serial_device.h"

namespace kelvo {

PortOpenResult OpenSerialPort(const PortAddress& address) {
  if (address.kind == PortAddress::Kind::Device) return OpenSerialDevice(address.path);
  return OpenNetworkPort(address);
}

}  // namespace kelvo

// The serial device backend: a tty (a UART, a USB adapter, a
// pseudo-terminal) in raw mode, opened without becoming the program's
// controlling terminal and locked for one opener alone: a second program
// that takes the lock (flock) is refused ("in use by another program"), so
// is a second opener in this program ("in use by this program"), and while
// the line is held nobody else may open it (TIOCEXCL; root is not held
// back by that).
#pragma once

#include <termios.h>

#include <string>

#include "platform/serial_port.h"

namespace kelvo {

PortOpenResult OpenSerialDevice(const std::string& path);

// The line speed a device is set to for `bitsPerSecond`: the nearest
// speed the system knows that is not faster (50 at the least).
unsigned NearestLineSpeed(unsigned bitsPerSecond);

// Puts the format into the modes: speed (unless 0), data bits, parity
// (mark and space through CMSPAR), stop bits and the flow control.
void SetLineFormat(termios& modes, const LineFormat& format);

}  // namespace kelvo

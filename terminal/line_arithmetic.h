// The line settings as the driver computes them: the divisor of the 115,200
// bits-per-second clock and the line control value (data bits in bits 0-1,
// two stop bits in bit 2, parity in bits 3-5, break in bit 6), and the
// device format they stand for.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/serial_port.h"

namespace kelvo {

// The line control value right after installation: 8 data bits, no parity,
// one stop bit.
constexpr std::uint8_t kInstalledLineControl = 0x03;

// The speed as the driver takes it: the numeric value of a speed name held
// in 16 bits ("115200" becomes 49664); 0 for a text that is not a number.
std::uint16_t SpeedValue(std::string_view speedName);

// 115200 div speed, the speed taken as at least 2; the low 16 bits.
std::uint16_t SpeedDivisor(std::uint16_t bitsPerSecond);

// The bits the three setting characters add: parity N 00h, E 18h, O 08h,
// S or 0 38h, M or 1 28h; data bits 7 02h, 8 03h; stop bits 2 04h (any
// other character adds nothing).
std::uint8_t LineControlBits(char parity, char dataBits, char stopBits);

// The line control value after SetLine: the break bit of the old value
// stays, the divisor latch is closed.
constexpr std::uint8_t ApplyLineControl(std::uint8_t old, std::uint8_t bits) {
  return static_cast<std::uint8_t>((old & 0x40) | bits);
}

// The device format for a divisor (0: keep the device's speed) and a line
// control value, with the flow control of the settings.
LineFormat FormatFor(std::uint16_t divisor, std::uint8_t lineControl, bool xonXoff, bool ctsRts);

}  // namespace kelvo

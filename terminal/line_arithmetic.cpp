/*
 * Turns the speed and the three line characters into a clock divisor and control bits, and turns
 * those two values back into a device format. FormatFor reads the same bit layout that
 * LineControlBits writes, so the two must change together.
 */
#include "terminal/line_arithmetic.h"

namespace kelvo {

std::uint16_t SpeedValue(std::string_view speedName) {
  std::uint32_t value = 0;
  for (char c : speedName) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return static_cast<std::uint16_t>(value);
}

std::uint16_t SpeedDivisor(std::uint16_t bitsPerSecond) {
  // Speeds 0 and 1 count as 2, which avoids a division by zero and keeps the result within 16
  // bits: 115200 / 2 is 57600.
  std::uint32_t bps = bitsPerSecond < 2 ? 2 : bitsPerSecond;
  return static_cast<std::uint16_t>(115200u / bps);
}

std::uint8_t LineControlBits(char parity, char dataBits, char stopBits) {
  std::uint8_t bits = 0;
  switch (parity) {
    case 'E':
      bits |= 0x18;
      break;
    case 'O':
      bits |= 0x08;
      break;
    case 'S':
    case '0':
      bits |= 0x38;
      break;
    case 'M':
    case '1':
      bits |= 0x28;
      break;
    default:
      break;  // N
  }
  if (dataBits == '7') bits |= 0x02;
  if (dataBits == '8') bits |= 0x03;
  if (stopBits == '2') bits |= 0x04;
  return bits;
}

LineFormat FormatFor(std::uint16_t divisor, std::uint8_t lineControl, bool xonXoff, bool ctsRts) {
  LineFormat f;
  f.bitsPerSecond = divisor == 0 ? 0 : 115200u / divisor;
  f.dataBits = 5 + (lineControl & 0x03);
  f.stopBits = (lineControl & 0x04) ? 2 : 1;
  // 'E' and '8' give 0x18 | 0x03 = 0x1B, read back as 8 data bits with even parity; with the stick
  // bit added, "even" means Space and "odd" means Mark.
  bool enabled = lineControl & 0x08, even = lineControl & 0x10, stick = lineControl & 0x20;
  if (!enabled)
    f.parity = Parity::None;
  else if (stick)
    f.parity = even ? Parity::Space : Parity::Mark;
  else
    f.parity = even ? Parity::Even : Parity::Odd;
  f.xonXoff = xonXoff;
  f.ctsRts = ctsRts;
  return f;
}

}  // namespace kelvo

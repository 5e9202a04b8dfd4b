/*
 * Checks the conversions between the text of line settings, the sixteen-bit divisor and the line
 * control byte, mostly by tables of input and expected value. Out-of-range and malformed settings
 * have rows of their own, because their results are fixed too.
 */
#include "terminal/line_arithmetic.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(LineArithmetic, SpeedDivisor) {
  struct Case {
    std::uint16_t bps;
    std::uint16_t divisor;
  };
  // The divisor is 115200 / bps without the fraction: 4800 gives 24, and 65535 gives 1. Speeds 0
  // and 1 give the same as 2, since 115200 itself does not fit sixteen bits.
  const Case cases[] = {{0, 57600}, {1, 57600}, {2, 57600}, {300, 384}, {4800, 24},
                        {38400, 3}, {57600, 2}, {65535, 1}, {49664, 2}};
  for (const Case& c : cases) EXPECT_EQ(SpeedDivisor(c.bps), c.divisor) << "speed " << c.bps;
}

TEST(LineArithmetic, SpeedValueIsHeldInSixteenBits) {
  EXPECT_EQ(SpeedValue("4800"), 4800);
  EXPECT_EQ(SpeedValue("57600"), 57600);
  // 115200 - 65536 = 49664.
  EXPECT_EQ(SpeedValue("115200"), 49664);  // so the fastest speed cannot be set
  EXPECT_EQ(SpeedDivisor(SpeedValue("115200")), 2);
  EXPECT_EQ(SpeedValue(""), 0);
  // These are letters O, not zeros: the digits before them do not count.
  EXPECT_EQ(SpeedValue("96OO"), 0);
}

TEST(LineArithmetic, LineControlBits) {
  struct Case {
    const char* settings;  // parity, data bits, stop bits
    std::uint8_t bits;
  };
  // E72 is 0x02 for seven data bits, 0x04 for two stop bits and 0x18 for even parity, together
  // 0x1E. The digits 0 and 1 act as S and M, and unknown values leave their bits clear.
  const Case cases[] = {{"N81", 0x03}, {"E72", 0x1E}, {"O81", 0x0B}, {"S81", 0x3B}, {"081", 0x3B},
                        {"M71", 0x2A}, {"171", 0x2A}, {"N73", 0x02}, {"N91", 0x00}, {"X82", 0x07}};
  for (const Case& c : cases)
    EXPECT_EQ(LineControlBits(c.settings[0], c.settings[1], c.settings[2]), c.bits) << c.settings;
}

TEST(LineArithmetic, SetLineKeepsTheBreakBitAndClosesTheLatch) {
  // Of 0xC3 only the break bit 0x40 survives, and 0x40 | 0x1E is 0x5E; the latch bit 0x80 is
  // dropped.
  EXPECT_EQ(ApplyLineControl(0xC3, 0x1E), 0x5E);
  EXPECT_EQ(ApplyLineControl(0x83, 0x03), 0x03);
  EXPECT_EQ(ApplyLineControl(kInstalledLineControl, 0x1E) & 0x1F, 0x1E);
}

TEST(LineArithmetic, DeviceFormatOfDivisorAndLineControl) {
  struct Case {
    std::uint16_t divisor;
    std::uint8_t lcr;
    LineFormat format;
  };
  // The reverse way: 115200 / 24 is 4800. Divisor 0 must yield speed 0, not a division by zero.
  const Case cases[] = {
      {24, 0x03, {4800, 8, Parity::None, 1}}, {12, 0x1E, {9600, 7, Parity::Even, 2}},
      {3, 0x0B, {38400, 8, Parity::Odd, 1}},  {2, 0x3B, {57600, 8, Parity::Space, 1}},
      {384, 0x2A, {300, 7, Parity::Mark, 1}}, {0, 0x00, {0, 5, Parity::None, 1}},
  };
  for (const Case& c : cases) {
    LineFormat f = FormatFor(c.divisor, c.lcr, false, false);
    EXPECT_EQ(f, c.format) << "divisor " << c.divisor << " lcr " << int(c.lcr);
  }
  LineFormat flow = FormatFor(12, 0x03, true, true);
  EXPECT_TRUE(flow.xonXoff);
  EXPECT_TRUE(flow.ctsRts);
}

}  // namespace
}  // namespace kelvo

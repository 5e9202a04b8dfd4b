/*
 * Checks the helpers that keep numbers and text in byte records: low byte first for integers, a
 * length byte before strings, and lenient reading of numbers.
 */
#include "platform/bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

TEST(Bytes, IntegersAreLittleEndian) {
  std::vector<std::uint8_t> rec(8, 0);
  PutU16(rec, 0, 0x1234);
  PutI32(rec, 2, -2);
  EXPECT_EQ(rec[0], 0x34);
  EXPECT_EQ(rec[1], 0x12);
  EXPECT_EQ(rec[2], 0xFE);
  EXPECT_EQ(rec[5], 0xFF);
  EXPECT_EQ(GetU16(rec, 0), 0x1234);
  EXPECT_EQ(GetI32(rec, 2), -2);
}

TEST(Bytes, ShortStrLengthByteIsClampedToItsField) {
  // The length byte claims 200 characters but the field holds 3, so the X behind it must stay out.
  std::vector<std::uint8_t> rec = {200, 'A', 'B', 'C', 'X'};
  EXPECT_EQ(GetShortStr(rec, 0, 3), "ABC");
}

TEST(Bytes, PutShortStrCutsToWidthAndLeavesTheRest) {
  std::vector<std::uint8_t> rec(6, '*');
  PutShortStr(rec, 0, 3, "HELLO");
  EXPECT_EQ(rec, (std::vector<std::uint8_t>{3, 'H', 'E', 'L', '*', '*'}));
  PutShortStr(rec, 0, 3, "A");
  EXPECT_EQ(rec, (std::vector<std::uint8_t>{1, 'A', 'E', 'L', '*', '*'}));
}

TEST(Bytes, NumericValue) {
  struct Case {
    const char* text;
    long value;
  };
  // Spaces around a number and a sign before it are accepted, but any stray character makes the
  // whole text 0: "12a" is not 12.
  for (auto c : {Case{"", 0}, Case{"59", 59}, Case{"+4", 4}, Case{"-5", -5}, Case{" 7", 7},
                 Case{"12a", 0}, Case{"**", 0}, Case{"1.5", 0}, Case{"-", 0}, Case{"07 ", 7}}) {
    EXPECT_EQ(NumericValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace kelvo

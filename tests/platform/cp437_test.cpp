/*
 * Checks the mapping between CP437 bytes and Unicode in both directions.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Cp437, LineDrawingAndLettersRoundTrip) {
  EXPECT_EQ(Cp437ToUtf8("\xCD\xBA A\xB0"), "\u2550\u2551 A\u2591");
  EXPECT_EQ(Utf8ToCp437("\u2550\u2551 A\u2591"), "\xCD\xBA A\xB0");
  EXPECT_EQ(Utf8ToCp437("\u00E9t\u00E9"), "\x82t\x82");
}

TEST(Cp437, CharactersOutsideTheCodePageAreDropped) {
  // The euro sign has no CP437 code, and the final E2 is a lead byte without its continuation;
  // both vanish without a substitute.
  EXPECT_EQ(Utf8ToCp437("a\u20ACb\xE2"), "ab");
}

TEST(Cp437, EveryByteMapsBack) {
  for (int b = 1; b < 256; ++b) {
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back) << b;
    EXPECT_EQ(*back, b);
  }
}

}  // namespace
}  // namespace kelvo

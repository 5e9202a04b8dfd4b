/*
 * Runs ValidUtf8 over a table of inputs and compares each result with the expected text. Valid
 * sequences and control bytes stay, while a broken sequence gives one U+FFFD per byte, so the
 * three bytes of a surrogate become three replacements.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Utf8, ValidTextStaysAndEveryBadByteBecomesOneReplacement) {
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"ASCII with a control byte", std::string("a\x01z", 3), std::string("a\x01z", 3)},
      {"two, three and four bytes", "\u00e9\u263a\U0001F4FB", "\u00e9\u263a\U0001F4FB"},
      {"Latin-1 byte", "caf\xe9!", "caf\uFFFD!"},
      {"stray continuation", "a\x80z", "a\uFFFDz"},
      {"cut short at the end", "a\xe2\x98", "a\uFFFD\uFFFD"},
      {"overlong slash", "\xc0\xaf", "\uFFFD\uFFFD"},
      {"surrogate", "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidUtf8(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace kelvo

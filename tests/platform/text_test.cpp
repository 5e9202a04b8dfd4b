// The shared text helpers: which blanks Trim takes, what upper-casing and
// padding leave alone.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace kelvo {
namespace {

TEST(Text, TrimTakesTheWrittenBlanksFromBothEndsOnly) {
  const struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"  call  ", "call"},
      {"\t\r\n\v\fx y\f\v\n\r\t", "x y"},  // every blank of the set, inside kept
      {"", ""},
      {" \t ", ""},
      {std::string_view("\0a\0", 3), std::string_view("\0a\0", 3)},  // NUL is no blank
      {"\xA0word\xA0", "\xA0word\xA0"},                              // nor is a byte above 127
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.in), c.out) << "[" << c.in << "]";
    EXPECT_EQ(Trimmed(c.in), std::string(c.out));
  }
}

TEST(Text, UpperCasingAndPaddingTouchOnlyWhatTheySay) {
  EXPECT_EQ(UpperCased(std::string("dl1abc/p \x82t\xE9")), "DL1ABC/P \x82T\xE9");
  EXPECT_EQ(UpperCased(std::string_view("az{`@")), "AZ{`@");
  EXPECT_EQ(UpperCased('q'), 'Q');
  const struct {
    std::string in;
    std::size_t width;
    std::string right, left;
  } cases[] = {
      {"abc", 5, "abc  ", "  abc"},
      {"abcdef", 4, "abcd", "abcd"},  // cut on the right either way
      {"", 2, "  ", "  "},
      {"abc", 3, "abc", "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadRight(c.in, c.width), c.right);
    EXPECT_EQ(PadLeft(c.in, c.width), c.left);
  }
  EXPECT_EQ(SystemReason(ENOENT), std::strerror(ENOENT));
  errno = EACCES;
  EXPECT_EQ(SystemReason(), std::strerror(EACCES));
}

}  // namespace
}  // namespace kelvo

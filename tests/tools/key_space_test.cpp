/*
 * Checks that numbering keys and turning numbers back into keys agree with string order, by
 * sampling the range and by stepping across chosen boundaries.
 */
#include "tools/key_space.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(KeySpaceTest, NumbersFollowTheLookupOrder) {
  EXPECT_EQ(KeyAt(0), "/");
  EXPECT_EQ(KeyAt(KeyCount() - 1), "ZZZZ");
  // Neighbours in number are neighbours in string order; every key maps
  // back to its number.
  for (std::uint32_t r = 0; r + 1 < KeyCount(); r += 97) {
    std::string a = KeyAt(r), b = KeyAt(r + 1);
    ASSERT_LT(a, b) << r;
    ASSERT_EQ(KeyRank(a), r) << a;
  }
  // A key precedes its extensions, so "K" steps to "K/"; a trailing Z carries, so "QZZZ" steps to
  // "R".
  struct Case {
    const char *key, *next;
  } cases[] = {{"Q7Q", "Q7Q/"}, {"Q7QZ", "Q7R"}, {"QZZZ", "R"}, {"K", "K/"}, {"KH5Z", "KH6"}};
  for (const auto& c : cases) EXPECT_EQ(KeyAt(KeyRank(c.key) + 1), c.next) << c.key;
}

TEST(KeySpaceTest, KeysStartingWithAPrefixFollowIt) {
  // The count includes the prefix itself, hence the minus one.
  EXPECT_EQ(KeyAt(KeyRank("KH6") + KeysStartingWith(3) - 1), "KH6Z");
  EXPECT_EQ(KeyAt(KeyRank("K") + KeysStartingWith(1) - 1), "KZZZ");
  EXPECT_FALSE(IsKeyString("kh6"));
  EXPECT_FALSE(IsKeyString("KH6AB"));
  EXPECT_FALSE(IsKeyString(""));
}

}  // namespace
}  // namespace kelvo

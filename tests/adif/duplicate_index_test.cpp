// The duplicate index finds every contact added, by its key alone, through
// growth from any reserve, and tells keys that share a fingerprint apart
// by what `same` says.
#include "adif/duplicate_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo::test {
namespace {

ContactKey KeyOf(const std::string& call, int n) {
  ContactKey key;
  key.call = call;
  key.year = static_cast<std::uint8_t>(20 + n % 7);
  key.month = static_cast<std::uint8_t>(1 + n % 12);
  key.day = static_cast<std::uint8_t>(1 + n % 28);
  key.hour = static_cast<std::uint8_t>(n % 24);
  key.minute = static_cast<std::uint8_t>(n % 60);
  key.band = static_cast<std::uint8_t>(n % 11);
  key.mode = static_cast<std::uint8_t>(1 + n % 6);
  return key;
}

TEST(DuplicateIndexTest, FindsEveryContactThroughGrowthFromAnyReserve) {
  constexpr int kContacts = 20000;
  std::vector<std::string> calls;
  for (int i = 0; i < kContacts; ++i) calls.push_back("K" + std::to_string(i) + "AB");
  for (const std::size_t reserve : {std::size_t{0}, std::size_t{1}, std::size_t{3000},
                                    std::size_t{kContacts}, std::size_t{100000}}) {
    SCOPED_TRACE(reserve);
    DuplicateIndex index;
    index.Reserve(reserve);
    auto byNumber = [&](const ContactKey& key) {
      return [&key, &calls](std::int32_t n) { return KeyOf(calls[n - 1], n - 1) == key; };
    };
    for (int i = 0; i < kContacts; ++i) {
      const ContactKey key = KeyOf(calls[i], i);
      ASSERT_EQ(index.Find(key, byNumber(key)), 0);
      index.Add(key, i + 1);
    }
    EXPECT_EQ(index.Size(), static_cast<std::size_t>(kContacts));
    for (int i = 0; i < kContacts; ++i) {
      const ContactKey key = KeyOf(calls[i], i);
      ASSERT_EQ(index.Find(key, byNumber(key)), i + 1) << i;
      // The same call a minute later is another contact.
      ContactKey later = key;
      later.minute = static_cast<std::uint8_t>((key.minute + 1) % 60);
      ASSERT_EQ(index.Find(later, byNumber(later)), 0) << i;
    }
    // Growing later keeps what was added.
    index.Reserve(5 * kContacts);
    const ContactKey last = KeyOf(calls.back(), kContacts - 1);
    EXPECT_EQ(index.Find(last, byNumber(last)), kContacts);
  }
}

TEST(DuplicateIndexTest, AFingerprintMatchIsTheContactOnlyWhenItSaysSo) {
  DuplicateIndex index;
  const std::string call = "DL1ABC";
  const ContactKey key = KeyOf(call, 5);
  index.Add(key, 7);
  index.Add(key, 9);  // the same key twice: both are asked, in order
  std::vector<std::int32_t> asked;
  EXPECT_EQ(index.Find(key,
                       [&](std::int32_t n) {
                         asked.push_back(n);
                         return n == 9;
                       }),
            9);
  EXPECT_EQ(asked, (std::vector<std::int32_t>{7, 9}));
  EXPECT_EQ(index.Find(key, [](std::int32_t) { return false; }), 0);
}

}  // namespace
}  // namespace kelvo::test

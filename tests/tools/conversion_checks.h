// Checks shared by the converter tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lists/country_entry.h"
#include "tools/key_space.h"

namespace kelvo {

// No key lies in two rows, and no two rows of one country could be joined
// into one (the list has as few rows as its keys take).
inline void ExpectDisjointAndJoined(const std::vector<CountryEntry>& rows) {
  std::vector<const CountryEntry*> sorted;
  for (const auto& r : rows) {
    ASSERT_TRUE(IsKeyString(r.prefixFrom) && IsKeyString(r.prefixTo)) << r.prefixFrom;
    ASSERT_LE(KeyRank(r.prefixFrom), KeyRank(r.prefixTo)) << r.prefixFrom;
    sorted.push_back(&r);
  }
  std::sort(sorted.begin(), sorted.end(), [](const CountryEntry* a, const CountryEntry* b) {
    return KeyRank(a->prefixFrom) < KeyRank(b->prefixFrom);
  });
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const CountryEntry &a = *sorted[i - 1], &b = *sorted[i];
    std::uint32_t end = KeyRank(a.prefixTo), start = KeyRank(b.prefixFrom);
    ASSERT_LT(end, start) << a.prefixTo << " overlaps " << b.prefixFrom;
    bool sameCountry = a.name == b.name && a.region == b.region && a.continent == b.continent &&
                       a.cqZone == b.cqZone && a.ituZone == b.ituZone;
    EXPECT_FALSE(sameCountry && end + 1 == start) << a.prefixTo << " joins " << b.prefixFrom;
  }
}

}  // namespace kelvo

// One named number of the registry, and the compile-time check that a
// table of them gives every number once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvo {

struct RegistryEntry {
  std::string_view name;
  std::uint16_t number;
};

// True when no number appears twice in `tables` taken together.
template <std::size_t... Sizes>
constexpr bool NumbersAreUnique(const RegistryEntry (&... tables)[Sizes]) {
  constexpr std::size_t kTotal = (Sizes + ... + 0);
  std::uint16_t all[kTotal > 0 ? kTotal : 1] = {};
  std::size_t n = 0;
  (([&] {
     for (const RegistryEntry& e : tables) all[n++] = e.number;
   }()),
   ...);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (all[i] == all[j]) return false;
  return true;
}

// True when every number of `table` lies in first..last.
template <std::size_t Size>
constexpr bool NumbersWithin(const RegistryEntry (&table)[Size], std::uint16_t first,
                             std::uint16_t last) {
  for (const RegistryEntry& e : table)
    if (e.number < first || e.number > last) return false;
  return true;
}

}  // namespace kelvo

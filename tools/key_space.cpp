/*
 * Numbers the lookup keys by treating them as a tree in which each key comes just before its own
 * extensions.
 */
#include "tools/key_space.h"

namespace kelvo {
namespace {

constexpr std::uint32_t kAlphabet = kKeyLastChar - kKeyFirstChar + 1;

// Counts one key of this length with all its extensions: length 3 gives 1 + 44 = 45.
constexpr std::uint32_t Subtree(int length) {
  std::uint32_t size = 0, power = 1;
  for (int i = length; i <= kKeyMaxLength; ++i) {
    size += power;
    power *= kAlphabet;
  }
  return size;
}

}  // namespace

std::uint32_t KeysStartingWith(int length) { return Subtree(length); }

std::uint32_t KeyCount() { return kAlphabet * Subtree(1); }

bool IsKeyString(std::string_view s) {
  if (s.empty() || s.size() > static_cast<std::size_t>(kKeyMaxLength)) return false;
  for (char c : s)
    if (c < kKeyFirstChar || c > kKeyLastChar) return false;
  return true;
}

// The key "/0" gives 1 + (1981 + 1) - 1 = 1982.
std::uint32_t KeyRank(std::string_view key) {
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < key.size(); ++i)
    rank +=
        static_cast<std::uint32_t>(key[i] - kKeyFirstChar) * Subtree(static_cast<int>(i) + 1) + 1;
  return rank - 1;
}

std::string KeyAt(std::uint32_t rank) {
  std::string key;
  for (int depth = 1;; ++depth) {
    std::uint32_t below = Subtree(depth);
    std::uint32_t c = rank / below;
    key += static_cast<char>(kKeyFirstChar + c);
    rank -= c * below;
    if (rank == 0) return key;
    // Steps past the shorter key itself, which comes before its extensions.
    --rank;
  }
}

}  // namespace kelvo

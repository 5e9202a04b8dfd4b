// Every lookup key a call can give, numbered in the order in which the
// prefix lookup compares strings (a proper prefix first). Keys are one to
// four characters of codes 47..90 (digits, capitals and the signs between).
// Consecutive numbers are consecutive keys, so a set of keys turns into the
// fewest ranges by joining runs of numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

constexpr char kKeyFirstChar = 47;
constexpr char kKeyLastChar = 90;
constexpr int kKeyMaxLength = 4;

// Number of keys that start with a given key of this length (itself
// included).
std::uint32_t KeysStartingWith(int length);
// Number of all keys.
std::uint32_t KeyCount();

// True when every character of s lies in the key set and 1 <= |s| <= 4.
bool IsKeyString(std::string_view s);
// Position of a key (IsKeyString) in the order.
std::uint32_t KeyRank(std::string_view key);
// The key at a position below KeyCount().
std::string KeyAt(std::uint32_t rank);

}  // namespace kelvo

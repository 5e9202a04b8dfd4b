// The printer control sequences the card and label layouts put into their
// lines. One set serves every printer type of the setup. Each counts as
// characters of its line wherever lengths, positions and the 80-column cut
// are concerned.
#pragma once

#include <string_view>

namespace kelvo::print {

inline constexpr std::string_view BoldOn{
    "\x1b"
    "E",
    2};
inline constexpr std::string_view BoldOff{
    "\x1b"
    "F",
    2};
inline constexpr std::string_view DoubleHeightOn{
    "\x1b"
    "w\x01",
    3};
inline constexpr std::string_view DoubleHeightOff{
    "\x1b"
    "w\x00",
    3};
inline constexpr std::string_view DoubleWidthOn{"\x1b\x0e", 2};
inline constexpr std::string_view DoubleWidthOff{
    "\x1b"
    "W\x00",
    3};
inline constexpr std::string_view CondensedOn{"\x1b\x0f", 2};
inline constexpr std::string_view CondensedOff{"\x12", 1};
inline constexpr std::string_view TypefaceRoman{
    "\x1b"
    "k\x00",
    3};
inline constexpr std::string_view TypefaceSans{
    "\x1b"
    "k\x01",
    3};

}  // namespace kelvo::print

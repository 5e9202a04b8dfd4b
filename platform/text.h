// Small text helpers shared by every folder: trimming, upper-casing,
// padding to a column width, and the system's reason for an error number.
// All of them work on bytes: ASCII letters and blanks only, so text in the
// PC character set or in UTF-8 passes through unchanged.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

// The blanks Trim takes off both ends: space, tab, carriage return, line
// feed, vertical tab and form feed (what the C locale calls white space).
inline constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trim(std::string_view text);
std::string Trimmed(std::string_view text);

// The text with every letter a..z made A..Z; other bytes stay as they are.
std::string UpperCased(std::string text);
inline std::string UpperCased(std::string_view text) { return UpperCased(std::string(text)); }
inline std::string UpperCased(const char* text) { return UpperCased(std::string(text)); }
inline char UpperCased(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text cut or filled with spaces to exactly `width` bytes, on the right
// (PadRight: the text starts the column) or on the left (PadLeft: it ends
// the column).
std::string PadRight(std::string text, std::size_t width);
std::string PadLeft(std::string text, std::size_t width);

// The system's words for an error number (strerror).
std::string SystemReason(int error = errno);

}  // namespace kelvo

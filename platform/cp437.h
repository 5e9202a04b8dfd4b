// Code page 437, the character set that the program holds and stores, and
// its translation to and from Unicode for the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The Unicode code point shown for a CP437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t ch);
// The CP437 byte of a Unicode code point, when code page 437 has it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

void AppendUtf8(std::string& out, char32_t cp);
// CP437 bytes as UTF-8 text, and UTF-8 text as CP437 bytes (characters that
// code page 437 lacks are dropped).
std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace kelvo

/*
 * Translates between code page 437 and Unicode through two tables, one for the bytes below 0x20
 * and one for those from 0x7F up, with ASCII passed straight through. The way back uses a map
 * derived from the same forward lookup, so the two directions cannot drift apart when a table
 * entry changes. The string functions work one character at a time and skip what they cannot
 * translate instead of failing.
 */
#include "platform/cp437.h"

#include <array>
#include <unordered_map>

namespace kelvo {

namespace {

// Code points of the bytes 0x00..0x1F and 0x7F..0xFF; 0x20..0x7E are ASCII.
constexpr char32_t kLow[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Entry 0 belongs to byte 0x7F, so the index is the byte minus 0x7F: 0x82 finds entry 3, U+00E9.
constexpr char32_t kHigh[129] = {
    U'\u2302', U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5',
    U'\u00E7', U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4',
    U'\u00C5', U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB',
    U'\u00F9', U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7',
    U'\u0192', U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA',
    U'\u00BA', U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB',
    U'\u00BB', U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562',
    U'\u2556', U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B',
    U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E',
    U'\u255F', U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C',
    U'\u2567', U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553',
    U'\u256B', U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590',
    U'\u2580', U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5',
    U'\u03C4', U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5',
    U'\u2229', U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7',
    U'\u2248', U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0',
    U'\u00A0'};

// The map is built on the first call and never freed, so it stays usable while other static
// objects are destroyed at exit. The loop ends at byte 1, which leaves byte 0 out: a blank comes
// back as 0x20.
const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  static const auto* table = [] {
    auto* t = new std::unordered_map<char32_t, std::uint8_t>();
    // Printable ASCII first, then the graphic characters; the blank of byte 0
    // must not take the place of the real blank.
    for (int b = 255; b >= 1; --b)
      (*t)[Cp437ToUnicode(static_cast<std::uint8_t>(b))] = static_cast<std::uint8_t>(b);
    return t;
  }();
  return *table;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t ch) {
  if (ch < 0x20) return kLow[ch];
  if (ch < 0x7F) return ch;
  return kHigh[ch - 0x7F];
}

// Control characters such as a line feed or tab give no value, because the bytes below 0x20 are
// mapped as graphic characters: U+25D9 gives 0x0A, but U+000A gives nothing.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<std::uint8_t>(cp);
  const auto& table = ReverseTable();
  auto it = table.find(cp);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// The lead byte tells the length and each later byte carries six bits: U+2502 becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string Utf8ToCp437(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (b < 0x80) {
      cp = b;
      extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      ++i;
      continue;
    }
    if (extra > 0 && i + extra >= s.size()) break;  // cut short at the end
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // After a bad continuation byte only the lead byte is skipped, so the byte that broke the
    // sequence is read again as a possible start: C3 41 42 gives "AB".
    i += ok ? extra + 1 : 1;
    if (!ok) continue;
    // For example, C3 A9 decodes to U+00E9 and is stored as the single byte 0x82.
    if (auto b437 = UnicodeToCp437(cp)) out += static_cast<char>(*b437);
  }
  return out;
}

}  // namespace kelvo

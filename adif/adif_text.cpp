#include "adif/adif_text.h"

#include "platform/cp437.h"

namespace kelvo {

namespace {

bool Ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The code point of the UTF-8 sequence at s[i] and its length; a byte that
// starts no valid sequence is one Latin-1 character.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b = static_cast<unsigned char>(s[i]);
  length = 1;
  if (b < 0x80) return b;
  const std::size_t extra = (b & 0xE0) == 0xC0   ? 1
                            : (b & 0xF0) == 0xE0 ? 2
                            : (b & 0xF8) == 0xF0 ? 3
                                                 : 0;
  if (extra == 0) return b;
  char32_t cp = b & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) return b;
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return b;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms are no valid UTF-8 either.
  if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000))
    return b;
  length = extra + 1;
  return cp;
}

}  // namespace

std::string LogTextToAdif(std::string_view cp437) {
  if (Ascii(cp437)) return std::string(cp437);
  return Cp437ToUtf8(cp437);
}

std::string AdifTextToLog(std::string_view adif, bool& replaced) {
  replaced = false;
  std::string out;
  out.reserve(adif.size());
  for (std::size_t i = 0; i < adif.size();) {
    std::size_t length;
    const char32_t cp = DecodeAt(adif, i, length);
    i += length;
    if (cp < 0x20 || cp == 0x7F) {
      out.push_back(' ');
    } else if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (auto byte = UnicodeToCp437(cp)) {
      out.push_back(static_cast<char>(*byte));
    } else {
      out.push_back('?');
      replaced = true;
    }
  }
  return out;
}

}  // namespace kelvo

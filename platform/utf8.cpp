/*
 * Checks UTF-8 one sequence at a time: the text pass advances by the length the decoder reports,
 * copying valid sequences and replacing bad bytes.
 */
#include "platform/utf8.h"

#include "platform/cp437.h"

namespace kelvo {

// i must be below s.size(), as s[i] is read before any length test.
std::optional<char32_t> DecodeUtf8At(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b = static_cast<unsigned char>(s[i]);
  length = 1;
  if (b < 0x80) return b;
  const std::size_t extra = (b & 0xE0) == 0xC0   ? 1
                            : (b & 0xF0) == 0xE0 ? 2
                            : (b & 0xF8) == 0xF0 ? 3
                                                 : 0;
  if (extra == 0) return std::nullopt;
  // Keeps the lead byte's payload bits (mask 0x1F, 0x0F or 0x07): C3 A9 gives 3, then 3 << 6 |
  // 0x29 = 0xE9.
  char32_t cp = b & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) return std::nullopt;
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  const bool overlong =
      (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
  length = extra + 1;
  return cp;
}

std::string ValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length;
    const std::optional<char32_t> cp = DecodeUtf8At(bytes, i, length);
    if (cp)
      out.append(bytes.substr(i, length));
    else
      AppendUtf8(out, U'\uFFFD');
    // A failed decode leaves length at 1, so the next byte is tried afresh: a cut-short E2 82
    // becomes two U+FFFD.
    i += length;
  }
  return out;
}

}  // namespace kelvo

/*
 * Moves length-prefixed text between records and strings, bounding each length by the field width,
 * and parses typed numbers without reporting errors.
 */
#include "platform/bytes.h"

#include <algorithm>
#include <cassert>

namespace kelvo {

std::string GetShortStr(ConstByteSpan rec, std::size_t off, std::size_t width) {
  // The field's last byte is rec[off + width], so that index must lie inside the record.
  assert(off + width < rec.size());
  std::size_t len = std::min<std::size_t>(rec[off], width);
  return std::string(reinterpret_cast<const char*>(rec.data() + off + 1), len);
}

void GetShortStr(ConstByteSpan rec, std::size_t off, std::size_t width, std::string& to) {
  assert(off + width < rec.size());
  std::size_t len = std::min<std::size_t>(rec[off], width);
  to.assign(reinterpret_cast<const char*>(rec.data() + off + 1), len);
}

void PutShortStr(ByteSpan rec, std::size_t off, std::size_t width, std::string_view s) {
  assert(off + width < rec.size());
  std::size_t len = std::min(s.size(), width);
  rec[off] = static_cast<std::uint8_t>(len);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(s.data()), len, rec.begin() + off + 1);
}

long NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ') {
      // Trailing blanks are allowed; anything after them is not.
      for (; i < text.size(); ++i)
        if (text[i] != ' ') return 0;
      break;
    }
    if (c < '0' || c > '9') return 0;
    // Once value reaches 100000000000 further digits are dropped, which keeps the multiplication
    // from overflowing a 64-bit long. They are still checked, so a letter after them gives 0, as
    // "12 3" does.
    if (value < 100000000000L) value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace kelvo

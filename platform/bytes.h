// Little-endian integers and length-prefixed strings at fixed offsets of a
// byte record. Every file record and dialog data record of the program is
// read and written through these, field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/text.h"  // UpperCased, once here

namespace kelvo {

using ByteSpan = std::span<std::uint8_t>;
using ConstByteSpan = std::span<const std::uint8_t>;

// Inline: whole-log passes read several fields of every record.
inline std::uint8_t GetU8(ConstByteSpan rec, std::size_t off) { return rec[off]; }

inline std::uint16_t GetU16(ConstByteSpan rec, std::size_t off) {
  return static_cast<std::uint16_t>(rec[off] | (rec[off + 1] << 8));
}

inline std::int16_t GetI16(ConstByteSpan rec, std::size_t off) {
  return static_cast<std::int16_t>(GetU16(rec, off));
}

inline std::uint32_t GetU32(ConstByteSpan rec, std::size_t off) {
  return static_cast<std::uint32_t>(rec[off]) | (static_cast<std::uint32_t>(rec[off + 1]) << 8) |
         (static_cast<std::uint32_t>(rec[off + 2]) << 16) |
         (static_cast<std::uint32_t>(rec[off + 3]) << 24);
}

inline std::int32_t GetI32(ConstByteSpan rec, std::size_t off) {
  return static_cast<std::int32_t>(GetU32(rec, off));
}

inline void PutU8(ByteSpan rec, std::size_t off, std::uint8_t v) { rec[off] = v; }

inline void PutU16(ByteSpan rec, std::size_t off, std::uint16_t v) {
  rec[off] = static_cast<std::uint8_t>(v & 0xFF);
  rec[off + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutI16(ByteSpan rec, std::size_t off, std::int16_t v) {
  PutU16(rec, off, static_cast<std::uint16_t>(v));
}

inline void PutU32(ByteSpan rec, std::size_t off, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) rec[off + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

inline void PutI32(ByteSpan rec, std::size_t off, std::int32_t v) {
  PutU32(rec, off, static_cast<std::uint32_t>(v));
}

// A ShortStr[width] occupies width + 1 bytes: a length byte, then the
// characters. A length byte larger than the width (a damaged or foreign
// file) is read as the full width, never past the field.
std::string GetShortStr(ConstByteSpan rec, std::size_t off, std::size_t width);
// The same into `to`, which keeps its room (for scans that reuse a record).
void GetShortStr(ConstByteSpan rec, std::size_t off, std::size_t width, std::string& to);

// Stores s cut to width characters. Bytes past the new length are left as
// they are, so a caller that wants them defined fills the record first.
void PutShortStr(ByteSpan rec, std::size_t off, std::size_t width, std::string_view s);

// Numeric value of a text as the program reads numbers typed into fields:
// optional blanks, an optional sign, then decimal digits. A text that is
// empty or not a number gives 0.
long NumericValue(std::string_view text);

}  // namespace kelvo

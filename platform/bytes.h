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

std::uint8_t GetU8(ConstByteSpan rec, std::size_t off);
std::uint16_t GetU16(ConstByteSpan rec, std::size_t off);
std::int16_t GetI16(ConstByteSpan rec, std::size_t off);
std::uint32_t GetU32(ConstByteSpan rec, std::size_t off);
std::int32_t GetI32(ConstByteSpan rec, std::size_t off);

void PutU8(ByteSpan rec, std::size_t off, std::uint8_t v);
void PutU16(ByteSpan rec, std::size_t off, std::uint16_t v);
void PutI16(ByteSpan rec, std::size_t off, std::int16_t v);
void PutU32(ByteSpan rec, std::size_t off, std::uint32_t v);
void PutI32(ByteSpan rec, std::size_t off, std::int32_t v);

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

// The 6-byte real that stamps the logbook's version: exponent byte first
// (biased by 129, 0 means zero), then 39 bits of fraction below an implied
// leading one, the sign in the top bit of the last byte.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bytes.h"

namespace kelvo {

using Real48 = std::array<std::uint8_t, 6>;

// Values beyond the format's range become the largest magnitude; values
// too small for it become zero. The fraction is rounded to 39 bits.
Real48 EncodeReal48(double value);
// `in` holds at least 6 bytes.
double DecodeReal48(ConstByteSpan in);

}  // namespace kelvo

/*
 * Splits a double into a power of two and a 39-bit integer fraction, packs them low byte first,
 * and reverses the steps to decode.
 */
#include "logbook/real48.h"

#include <cmath>

namespace kelvo {

namespace {
constexpr int kBias = 129;
constexpr int kFractionBits = 39;
}  // namespace

Real48 EncodeReal48(double value) {
  Real48 out{};
  if (value == 0.0 || std::isnan(value)) return out;
  bool negative = value < 0;
  int exp2 = 0;
  // frexp gives m in [0.5, 1): value = m * 2^exp2 = (2m) * 2^(exp2 - 1).
  double m = std::frexp(std::fabs(value), &exp2);
  // For 6.0, frexp gives m = 0.75 and exp2 = 3, so the fraction is 0.5 * 2^39 = 2^38 and the
  // exponent byte is 3 - 1 + 129 = 131; decoding yields 1.5 * 2^2.
  double fraction = (2.0 * m - 1.0) * std::ldexp(1.0, kFractionBits);
  std::uint64_t bits = static_cast<std::uint64_t>(std::llround(fraction));
  int exponent = exp2 - 1 + kBias;
  if (bits >> kFractionBits) {  // rounding carried into the leading one
    bits = 0;
    ++exponent;
  }
  if (exponent <= 0) return out;
  if (exponent > 255 || std::isinf(value)) {
    exponent = 255;
    bits = (std::uint64_t{1} << kFractionBits) - 1;
  }
  out[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF);
  // The fraction fills only 39 of the 40 bits, so this top bit is still clear.
  if (negative) out[5] |= 0x80;
  return out;
}

double DecodeReal48(ConstByteSpan in) {
  int exponent = in[0];
  if (exponent == 0) return 0.0;
  std::uint64_t bits = 0;
  for (int i = 0; i < 5; ++i) bits |= static_cast<std::uint64_t>(in[1 + i]) << (8 * i);
  bool negative = (bits >> kFractionBits) & 1;
  bits &= (std::uint64_t{1} << kFractionBits) - 1;
  double mantissa = 1.0 + std::ldexp(static_cast<double>(bits), -kFractionBits);
  double v = std::ldexp(mantissa, exponent - kBias);
  return negative ? -v : v;
}

}  // namespace kelvo

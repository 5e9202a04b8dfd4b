#include "setup/decimal_text.h"

#include <charconv>

namespace kelvo {

double DecimalValue(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  std::size_t last = text.find_last_not_of(' ');
  std::string_view body = text.substr(first, last - first + 1);

  bool negative = false;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // Only digits and one point: from_chars alone would also take exponents,
  // "inf" and "nan", which no field of the program means.
  bool seenDigit = false, seenPoint = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      seenDigit = true;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      return 0;
    }
  }
  if (!seenDigit) return 0;
  double value = 0;
  // Locale-free, unlike strtod under a locale with a decimal comma.
  auto [end, ec] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != body.data() + body.size()) return 0;
  return negative ? -value : value;
}

}  // namespace kelvo

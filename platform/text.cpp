/*
 * Trims, upper-cases and pads byte strings and words system errors; Trim returns a view into its
 * argument, whose buffer must outlive it.
 */
#include "platform/text.h"

#include <cstring>

namespace kelvo {

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // Finds a byte, since first did: "  ab " gives 2 and 3, so two bytes remain.
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

std::string UpperCased(std::string text) {
  for (char& c : text) c = UpperCased(c);
  return text;
}

std::string PadRight(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() >= width) {
    // Cuts the end: "12345" at width 3 becomes "123".
    text.resize(width);
    return text;
  }
  return std::string(width - text.size(), ' ') + text;
}

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace kelvo

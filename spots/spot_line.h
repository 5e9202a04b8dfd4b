// A DX cluster's spot line, recognised among the lines a terminal receives:
//
//   DX de SPOTTER:  FREQ  DXCALL  comment  HHMMZ [LOCATOR]
//
// FREQ is in kHz (digits, optionally a point and up to three decimals); the
// spotter may end in "-#" (a skimmer) or "-N"; the time and the locator
// after it may be missing. "DX de " may start anywhere in the line: a
// prompt or bells the cluster wrote before it on the same line are passed
// over. Anything else is not a spot, and so is a line longer than
// kMaxSpotLine, a line with control bytes other than tabs (bells before
// the spot and at its end excepted: clusters ring them around spots), a
// frequency that is not such a number and a call that could not be logged
// (more than 13 characters, no digit or no letter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::size_t kMaxSpotLine = 200;

struct SpotLine {
  std::string spotter;  // as sent, with its "-#" or "-N", upper case
  std::int64_t hz = 0;  // the frequency
  std::string call;     // the spotted station, upper case
  std::string comment;  // between the call and the time, trimmed
  int timeUtc = -1;     // HHMM, -1 when the line has none
  std::string locator;  // empty when the line has none
  bool operator==(const SpotLine&) const = default;
};

// The spot a received line holds; nullopt for every other line.
std::optional<SpotLine> ParseSpotLine(std::string_view line);

// The frequency as the kHz text of a spot ("14025.0", "1825.55").
std::string SpotKhzText(std::int64_t hz);

// The frequency as the logbook's Freq field writes it: MHz with at least
// one decimal and no trailing zeros beyond it ("14.025", "14.0", "14.35"),
// so that it falls into its band as a typed frequency does; cut (never
// rounded) to the field's seven characters; from six whole digits on, the
// whole MHz alone. Empty when they take more than seven digits.
std::string SpotMhzText(std::int64_t hz);

}  // namespace kelvo

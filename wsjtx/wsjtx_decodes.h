// The decodes of WSJT-X that are spots: a station calling CQ.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "spots/spot_line.h"
#include "wsjtx/wsjtx_message.h"

namespace kelvo {

inline constexpr const char* kWsjtxSpotter = "WSJT-X";

struct CqCall {
  std::string call;  // upper case
  std::string grid;  // empty when the message has none
  bool operator==(const CqCall&) const = default;
};

// "CQ CALL", "CQ CALL GRID", "CQ DX CALL GRID", "CQ POTA CALL" ...: the
// caller and its grid; nullopt for every other message. A word between CQ
// and the call is letters only (DX, POTA, NA, TEST) or up to three digits;
// a call in angle brackets (a hashed one) is taken without them.
std::optional<CqCall> ParseCq(std::string_view message);

// The mode WSJT-X's one-character symbol of a decode stands for ("~" FT8,
// "+" FT4 ...), else `fallback` (the mode of the client's last status).
std::string DecodeModeName(std::string_view symbol, std::string_view fallback);

// The spot of a CQ decode heard on `dialHz`: the caller at the dial plus
// the audio offset, its mode and report as the comment ("FT8 -12 dB"), the
// decode's time and the grid as locator, the spotter "WSJT-X". nullopt when
// the decode is not a CQ, comes from a recording (off air) or the dial is
// not known.
std::optional<SpotLine> SpotOfDecode(const WsjtxDecode& d, std::uint64_t dialHz,
                                     std::string_view statusMode);

}  // namespace kelvo

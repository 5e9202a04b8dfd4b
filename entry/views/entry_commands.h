// Broadcasts the entry fields send to their dialog once a field checks out;
// each goes to the field's owner with no information pointer.
#pragma once

#include <cstdint>

namespace kelvo {

inline constexpr std::uint16_t cmLookupQslManager = 221;
inline constexpr std::uint16_t cmCheckDupes = 222;
inline constexpr std::uint16_t cmLookupCountry = 223;
inline constexpr std::uint16_t cmShowBandStatus = 224;
inline constexpr std::uint16_t cmShowZoneGrid = 225;
inline constexpr std::uint16_t cmDefaultReports = 226;

}  // namespace kelvo

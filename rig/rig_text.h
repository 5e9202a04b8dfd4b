// How the rig's frequency and mode are written for the operator and the
// logbook.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rig/rig_reading.h"

namespace kelvo {

// The contact's Freq field holds seven characters, MHz with a full stop.
inline constexpr std::size_t kFreqTextWidth = 7;

// The frequency in MHz with as many decimals as seven characters leave
// (14.2050, 144.300, 1296.20, 10368.1; whole MHz alone from six digits on).
// Further digits are cut, never rounded, so the text never lies above the
// rig's frequency: 14 349 999 Hz is 14.3499, inside a band that ends at
// 14.35. Empty when the frequency is not above zero or its whole MHz take
// more than seven digits.
std::string FreqFieldText(std::int64_t hz);

// The logbook mode a rig mode is logged as, by name:
//   USB LSB                          -> SSB
//   CW CWR CWN                       -> CW
//   RTTY RTTYR                       -> RTTY
//   PKTUSB PKTLSB PKTFM PKTFMN PKTAM -> PCK
//   AM AMS AMN SAM                   -> AM
//   FM FMN WFM                       -> FM
// Empty for any other mode (DSB, FAX, the digital voice modes...).
std::string_view LogbookModeFor(std::string_view rigMode);

// The menu bar row has ten characters for the rig between the last menu
// title and the clock.
inline constexpr std::size_t kRigViewWidth = 10;

// The rig view's text: the frequency in six characters (the field's form
// without its last decimal: 14.205, 7.0740, 145.00, 1296.2) and the rig's
// mode cut to the three characters left ("14.205 USB", "7.0740 PKT"), or
// "No Rig" while the rig does not answer.
std::string RigViewText(const RigStatus& status);

}  // namespace kelvo

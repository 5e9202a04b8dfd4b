// The help contexts of the terminal's install errors.
#pragma once

#include <cstdint>

namespace kelvo {

constexpr std::uint16_t hcInvalidPort = 1040;
constexpr std::uint16_t hcNoHardware = 1041;
constexpr std::uint16_t hcUnknownInstallError = 1042;

}  // namespace kelvo

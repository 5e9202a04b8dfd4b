// The hint shown in the status line for a help context.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

// Empty for a context that has no hint.
std::string HintFor(std::uint16_t helpContext);

}  // namespace kelvo

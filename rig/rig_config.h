// The rig the operator configured, from the environment:
//   KELVO_RIG_MODEL  the rig library's model number (2: a network daemon)
//   KELVO_RIG_PORT   the serial device, or HOST:PORT for model 2
//   KELVO_RIG_SPEED  the serial speed
#pragma once

#include <functional>
#include <optional>

#include "rig/rig_link.h"

namespace kelvo {

using EnvironmentLookup = std::function<const char*(const char* name)>;

// Nothing when KELVO_RIG_MODEL is unset or empty: the program then runs
// without a rig. A model or speed that is not a number gives model or
// speed 0 (a model that never opens, the model's own speed).
std::optional<RigConfig> RigConfigFromEnvironment(const EnvironmentLookup& lookup);

}  // namespace kelvo

// The rig the operator configured, from the environment:
//   KELVO_RIG_MODEL  the rig library's model number (2: a network daemon)
//   KELVO_RIG_PORT   the serial device, or HOST:PORT for model 2
//   KELVO_RIG_SPEED  the serial speed
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "rig/rig_link.h"

namespace kelvo {

using EnvironmentLookup = std::function<const char*(const char* name)>;

using ModelCheck = std::function<bool(int model)>;

// What the environment asks for. `config` is empty when the program runs
// without a rig: KELVO_RIG_MODEL unset or empty (no warning), or set to
// what is no model number or no model `knownModel` accepts (`warning` then
// says so, naming the variable and its value, in notice lines that each
// end with "~"). A speed that is not a number gives speed 0 (the model's
// own) and a warning that says so; the rig is used.
struct RigSetting {
  std::optional<RigConfig> config;
  std::string warning;
};
RigSetting RigSettingFromEnvironment(const EnvironmentLookup& lookup, const ModelCheck& knownModel);

}  // namespace kelvo

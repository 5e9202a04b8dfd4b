#include "rig/rig_config.h"

#include <charconv>
#include <string_view>

namespace kelvo {

namespace {

int NumberOr0(const char* text) {
  if (!text) return 0;
  std::string_view s(text);
  int value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size() && value > 0 ? value : 0;
}

}  // namespace

std::optional<RigConfig> RigConfigFromEnvironment(const EnvironmentLookup& lookup) {
  const char* model = lookup("KELVO_RIG_MODEL");
  if (!model || !*model) return std::nullopt;
  RigConfig config;
  config.model = NumberOr0(model);
  if (const char* port = lookup("KELVO_RIG_PORT")) config.port = port;
  config.speed = NumberOr0(lookup("KELVO_RIG_SPEED"));
  return config;
}

}  // namespace kelvo

/*
 * Reads the rig's model, port and speed through the lookup it is given. The model decides first:
 * when it is unset or refused, the function returns before port and speed are looked up, so config
 * stays empty. A bad speed only adds a warning, and the rig is still used.
 */
#include "rig/rig_config.h"

#include <charconv>
#include <string_view>

#include "platform/notice_lines.h"

namespace kelvo {

namespace {

int NumberOr0(const char* text) {
  if (!text) return 0;
  std::string_view s(text);
  int value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be the number: "4800x" stops short of the end and gives 0, as do "-5", an
  // empty text and a value too large for int.
  return error == std::errc() && end == s.data() + s.size() && value > 0 ? value : 0;
}

// The value as the notice can show it: printable ASCII only ("~" ends a
// notice line), cut to fit one line.
std::string Shown(std::string_view value) {
  constexpr std::size_t kLongest = 32;
  std::string out;
  for (char c : value.substr(0, kLongest)) out += c >= ' ' && c <= '}' ? c : '?';
  if (value.size() > kLongest) out += "...";
  return out;
}

}  // namespace

RigSetting RigSettingFromEnvironment(const EnvironmentLookup& lookup,
                                     const ModelCheck& knownModel) {
  RigSetting setting;
  const char* model = lookup("KELVO_RIG_MODEL");
  if (!model || !*model) return setting;
  RigConfig config;
  config.model = NumberOr0(model);
  if (config.model == 0 || !knownModel(config.model)) {
    const char* why =
        config.model == 0 ? "Is Not a Rig Model Number." : "Is No Rig Model the Rig Library Knows.";
    setting.warning = NoticeLines("KELVO_RIG_MODEL=" + Shown(model)) + why +
                      "~(rigctl -l Lists the Models.)~~Kelvo Runs Without a Rig.~";
    return setting;
  }
  if (const char* port = lookup("KELVO_RIG_PORT")) config.port = port;
  const char* speed = lookup("KELVO_RIG_SPEED");
  config.speed = NumberOr0(speed);
  // An unset or empty speed stays silent, but a typed "0" warns.
  if (speed && *speed && config.speed == 0)
    setting.warning = NoticeLines("KELVO_RIG_SPEED=" + Shown(speed)) +
                      "Is Not a Speed.~~Kelvo Uses the Rig Model's Own Speed.~";
  setting.config = config;
  return setting;
}

}  // namespace kelvo

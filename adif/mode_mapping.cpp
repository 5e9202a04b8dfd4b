#include "adif/mode_mapping.h"

#include <array>

#include "platform/bytes.h"
#include "platform/text.h"

namespace kelvo {

namespace {

struct ModeRow {
  std::string_view name;  // the logbook's name (or ADIF's own)
  std::string_view mode;
  std::string_view submode;
};

// Names of four characters or fewer (the width of a logbook mode name)
// that ADIF lists: modes as themselves, submodes under their mode.
constexpr std::array<ModeRow, 42> kAdifModes = {{
    {"AM", "AM", ""},         {"ATV", "ATV", ""},       {"CHIP", "CHIP", ""},
    {"CLO", "CLO", ""},       {"CW", "CW", ""},         {"FAX", "FAX", ""},
    {"FM", "FM", ""},         {"FT8", "FT8", ""},       {"HELL", "HELL", ""},
    {"JT4", "JT4", ""},       {"JT6M", "JT6M", ""},     {"JT9", "JT9", ""},
    {"JT44", "JT44", ""},     {"JT65", "JT65", ""},     {"MFSK", "MFSK", ""},
    {"MT63", "MT63", ""},     {"PAC", "PAC", ""},       {"PAX", "PAX", ""},
    {"PKT", "PKT", ""},       {"PSK", "PSK", ""},       {"Q15", "Q15", ""},
    {"ROS", "ROS", ""},       {"RTTY", "RTTY", ""},     {"SSB", "SSB", ""},
    {"SSTV", "SSTV", ""},     {"T10", "T10", ""},       {"THOR", "THOR", ""},
    {"THRB", "THRB", ""},     {"TOR", "TOR", ""},       {"V4", "V4", ""},
    {"VOI", "VOI", ""},       {"WSPR", "WSPR", ""},     {"PCK", "PKT", ""},
    {"USB", "SSB", "USB"},    {"LSB", "SSB", "LSB"},    {"FT4", "MFSK", "FT4"},
    {"JS8", "MFSK", "JS8"},   {"FST4", "MFSK", "FST4"}, {"Q65", "MFSK", "Q65"},
    {"ASCI", "RTTY", "ASCI"}, {"PCW", "CW", "PCW"},     {"BPSK", "PSK", "BPSK"},
}};

// Foreign names that stand for one of the default logbook names.
struct Alias {
  std::string_view foreign;
  std::string_view logbook;
};
constexpr std::array<Alias, 6> kAliases = {{
    {"USB", "SSB"},
    {"LSB", "SSB"},
    {"PKT", "PCK"},
    {"PACKET", "PCK"},
    {"ASCI", "RTTY"},
    {"PCW", "CW"},
}};

int IndexOfName(std::string_view name, const ModeTable& modes) {
  if (name.empty()) return 0;
  for (int m = 1; m <= kModeCount; ++m)
    if (UpperCased(modes.Name(m)) == name) return m;
  return 0;
}

int ModeForKey(const std::string& key, const ModeTable& modes, const ModeOverrides& overrides) {
  for (const auto& [foreign, name] : overrides)
    if (foreign == key) return IndexOfName(UpperCased(name), modes);
  if (int m = IndexOfName(key, modes)) return m;
  for (const Alias& a : kAliases)
    if (a.foreign == key) return IndexOfName(a.logbook, modes);
  return 0;
}

}  // namespace

ForeignMode AdifModeOf(std::string_view logbookMode) {
  const std::string key = UpperCased(Trimmed(logbookMode));
  for (const ModeRow& row : kAdifModes)
    if (row.name == key) return {std::string(row.mode), std::string(row.submode)};
  return {};
}

bool ParseModeOverride(std::string_view text, std::pair<std::string, std::string>& out) {
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) return false;
  out.first = UpperCased(Trimmed(text.substr(0, eq)));
  out.second = Trimmed(text.substr(eq + 1));
  return !out.first.empty() && !out.second.empty();
}

int LogbookModeFor(std::string_view mode, std::string_view submode, const ModeTable& modes,
                   const ModeOverrides& overrides) {
  for (std::string_view name : {submode, mode}) {
    const std::string key = UpperCased(Trimmed(name));
    if (key.empty()) continue;
    if (int m = ModeForKey(key, modes, overrides)) return m;
  }
  return 0;
}

}  // namespace kelvo

/*
 * Translates between ADIF mode names and the six numbered modes of the logbook, in both
 * directions, with fixed tables and plain lookups. Foreign names are trimmed and upper-cased
 * first, since the tables hold upper-case text and are compared exactly. Towards the logbook, the
 * operator's mappings go before equal names and equal names before aliases; MatchLogbookMode adds
 * a last resort by mode group. The mappings come from text parsed here into pairs, and the
 * functions keep no state between calls. A mode number of 0 means no match throughout.
 */
#include "adif/mode_mapping.h"

#include <array>
#include <fstream>
#include <sstream>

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

// `name` must already be upper case, as only the table's side is converted here. An empty name
// gives 0 at once, so that it cannot match a blank entry of the table. When two modes share a
// name, the lower number wins.
int IndexOfName(std::string_view name, const ModeTable& modes) {
  if (name.empty()) return 0;
  for (int m = 1; m <= kModeCount; ++m)
    if (UpperCased(modes.Name(m)) == name) return m;
  return 0;
}

// The first override for the key settles the result, even when its target is not in the table and
// the result is 0; aliases are then not tried. The logbook's own names go before the aliases, so a
// logbook with a mode called USB keeps USB apart from SSB.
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

// Splits at the first "=", so "A=B=C" gives "A" and "B=C". `out` is written even when the result
// is false, so use it only after true.
bool ParseModeOverride(std::string_view text, std::pair<std::string, std::string>& out) {
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) return false;
  out.first = UpperCased(Trimmed(text.substr(0, eq)));
  out.second = Trimmed(text.substr(eq + 1));
  return !out.first.empty() && !out.second.empty();
}

namespace {

// ADIF's modes and submodes by group. Phone, CW and image are listed
// whole; data is every other mode of the list and the submodes of data
// modes, which ADIF names after their mode (PSK31 under PSK, JT65A under
// JT65, VARA HF under DYNAMIC), so they are known by how they begin.
constexpr std::string_view kPhone[] = {"SSB",  "USB", "LSB",   "AM",     "FM", "DIGITALVOICE",
                                       "C4FM", "DMR", "DSTAR", "FREEDV", "M17"};
constexpr std::string_view kCw[] = {"CW", "PCW"};
constexpr std::string_view kImage[] = {"ATV", "FAX", "SSTV"};
constexpr std::string_view kData[] = {
    "ARDOP",  "CLO",    "DYNAMIC",  "FT8",  "JT6M",    "JT44", "MT63",
    "PKT",    "PSK2K",  "Q15",      "RTTY", "RTTYM",   "T10",  "TOR",
    "V4",     "VOI",    "WINMOR",   "WSPR", "Q65",     "JS8",  "GTOR",
    "NAVTEX", "SITORB", "AMTORFEC", "ASCI", "FSQCALL", "JTMS", "FREEDATA"};
// Compared as prefixes, after the exact lists have failed. The phone names must stay exact: FM as
// a prefix would claim FMHELL, which belongs to data.
constexpr std::string_view kDataBeginnings[] = {
    "PSK",      "BPSK",  "QPSK",   "8PSK",  "FSK",    "JT4",     "JT9",     "JT65",     "MFSK",
    "OLIVIA",   "THOR",  "THRB",   "DOM",   "CHIP",   "PAC",     "PAX",     "HELL",     "FMHELL",
    "SLOWHELL", "HFSK",  "ISCAT",  "QRA64", "ROS",    "OPERA",   "VARA",    "CONTESTI", "FST4",
    "FT4",      "SCAMP", "MSK144", "PSKAM", "PSKFEC", "PSKHELL", "FSKHELL", "HELLX"};

template <std::size_t N>
bool Listed(const std::string_view (&list)[N], std::string_view name) {
  for (std::string_view n : list)
    if (n == name) return true;
  return false;
}

int ModeNamed(std::string_view name, const ModeTable& modes) {
  return IndexOfName(UpperCased(Trimmed(name)), modes);
}

}  // namespace

std::string_view ModeGroupName(ModeGroup group) {
  switch (group) {
    case ModeGroup::Phone:
      return "PHONE";
    case ModeGroup::Cw:
      return "CW";
    case ModeGroup::Data:
      return "DATA";
    case ModeGroup::Image:
      return "IMAGE";
    case ModeGroup::None:
      break;
  }
  return {};
}

ModeGroup AdifModeGroup(std::string_view name) {
  const std::string key = UpperCased(Trimmed(name));
  if (key.empty()) return ModeGroup::None;
  if (Listed(kPhone, key)) return ModeGroup::Phone;
  if (Listed(kCw, key)) return ModeGroup::Cw;
  if (Listed(kImage, key)) return ModeGroup::Image;
  if (Listed(kData, key)) return ModeGroup::Data;
  // PSK31 is in no exact list, but its first three characters equal "PSK", so it is data. A name
  // shorter than the beginning is compared whole and cannot match.
  for (std::string_view b : kDataBeginnings)
    if (std::string_view(key).substr(0, b.size()) == b) return ModeGroup::Data;
  return ModeGroup::None;
}

std::string_view DefaultGroupMode(ModeGroup group) {
  switch (group) {
    case ModeGroup::Phone:
    case ModeGroup::Image:
      return "SSB";
    case ModeGroup::Cw:
      return "CW";
    case ModeGroup::Data:
      return "PCK";
    case ModeGroup::None:
      break;
  }
  return {};
}

// Line numbers count blank and comment lines too, so they agree with an editor. For "# own",
// "FT8=PCK", "FT4" the result is the one pair FT8 and PCK, and `bad` receives 3.
ModeOverrides ParseModeMappings(std::string_view text, std::vector<int>* bad) {
  ModeOverrides out;
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline; the whole rest is then taken, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    // The carriage return has to go here, because LoadModeMappings opens the file in binary and
    // leaves line ends as they are.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;
    std::pair<std::string, std::string> mapping;
    if (ParseModeOverride(line, mapping))
      out.push_back(std::move(mapping));
    else if (bad != nullptr)
      bad->push_back(number);
  }
  return out;
}

ModeOverrides LoadModeMappings(const std::string& dir, std::vector<int>* bad) {
  std::ifstream in(dir + kModeMappingFile, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseModeMappings(text.str(), bad);
}

// Names are tried in two passes, so an exact match on the mode beats a group match on the submode.
// With submode PSK31, mode PSK and a logbook that has PSK but not PSK31, the first pass ends at
// PSK, directly. When nothing matches, `foreign` keeps the last name tried that was not empty.
ModeMatch MatchLogbookMode(std::string_view mode, std::string_view submode, const ModeTable& modes,
                           const ModeOverrides& overrides) {
  ModeMatch match;
  for (std::string_view name : {submode, mode}) {
    const std::string key = UpperCased(Trimmed(name));
    if (key.empty()) continue;
    match.foreign = key;
    // A mapping to a name the logbook does not have is passed over.
    for (const auto& [foreign, target] : overrides)
      if (foreign == key && (match.mode = ModeNamed(target, modes)) != 0) {
        match.byOverride = true;
        return match;
      }
    // Overrides are passed as empty because the loop above has already tried them; handing them on
    // would let a mapping with an unknown target stop the search at 0.
    if ((match.mode = ModeForKey(key, modes, {})) != 0) {
      match.direct = true;
      return match;
    }
  }
  // No name of the logbook: the group of the first name ADIF lists.
  for (std::string_view name : {submode, mode}) {
    const ModeGroup group = AdifModeGroup(name);
    if (group == ModeGroup::None) continue;
    match.foreign = UpperCased(Trimmed(name));
    match.group = group;
    for (const auto& [foreign, target] : overrides)
      if (foreign == ModeGroupName(group) && (match.mode = ModeNamed(target, modes)) != 0) {
        match.byOverride = true;
        return match;
      }
    // The default may be absent from the table too; `mode` is then 0 while `group` stays set, so a
    // caller must test `mode` for success. The second name is not tried once a group is found.
    match.mode = ModeNamed(DefaultGroupMode(group), modes);
    return match;
  }
  return match;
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

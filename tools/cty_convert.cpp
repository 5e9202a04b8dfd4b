/*
 * Converts entities to country rows in two stages. Each usable prefix first becomes an interval of
 * key ranks and joins a group of its entity's prefixes with equal fields. When all entities are
 * read, the intervals are painted together into segments that do not overlap, and each segment
 * becomes a row with the fields of its group. Intervals and segments refer to groups by index, so
 * groups are only ever appended.
 */
#include "tools/cty_convert.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

#include "tools/key_space.h"

namespace kelvo {
namespace {

// Readable short forms of the entity names that do not fit 21 characters.
const std::map<std::string, std::string>& ShortNames() {
  // The name must match exactly, and the short form is returned without any further cut, so a new
  // one must itself fit the name width.
  static const std::map<std::string, std::string> names = {
      {"United States of America", "U.S.A."},
      {"United States", "U.S.A."},
      {"Sov Mil Order of Malta", "Sov Mil Order Malta"},
      {"Dem. Rep. of the Congo", "Dem. Rep. Congo"},
      {"San Felix & San Ambrosio", "San Felix & Ambrosio"},
      {"Amsterdam & St. Paul Is.", "Amsterdam & St. Paul"},
      {"San Andres & Providencia", "San Andres & Provid."},
      {"Republic of South Sudan", "South Sudan"},
      {"UK Base Areas on Cyprus", "UK Bases on Cyprus"},
      {"Tristan da Cunha & Gough", "Tristan da Cunha & G."},
      {"Pr. Edward & Marion Is.", "Pr. Edward & Marion"},
  };
  return names;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement is not searched again. An empty
  // search text would never end the loop.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// The fields a prefix gives its keys; prefixes with equal fields share a
// country.
struct Fields {
  std::string continent, cqZone, ituZone, latitude, longitude;
  auto Tie() const { return std::tie(continent, cqZone, ituZone, latitude, longitude); }
  bool operator<(const Fields& o) const { return Tie() < o.Tie(); }
  bool operator==(const Fields& o) const { return Tie() == o.Tie(); }
};

// One country of the result. The entity index serves both the entity list and the list of names.
struct Group {
  std::size_t entity;
  Fields fields;
  std::vector<std::string> prefixes;
  std::string region;
};

// The call area of a prefix: its first digit after the first character.
char CallArea(const std::string& prefix) {
  // Starting at 1 skips a leading digit: 4U1 gives '1', not '4'. Without a digit the result is the
  // zero character, not '0'.
  for (std::size_t i = 1; i < prefix.size(); ++i)
    if (prefix[i] >= '0' && prefix[i] <= '9') return prefix[i];
  return 0;
}

std::string AreaText(const Group& g) {
  // The set sorts the areas and drops repeats, so W7, K6 and N7 give "6/7".
  std::set<char> areas;
  for (const auto& p : g.prefixes) {
    char a = CallArea(p);
    // One prefix without an area makes the whole text misleading, so the group is left for the
    // next way of naming.
    if (!a) return "";
    areas.insert(a);
  }
  std::string digits;
  for (char a : areas) digits += digits.empty() ? std::string(1, a) : std::string("/") + a;
  for (std::string text : {"Call Area " + digits, "Area " + digits})
    if (text.size() <= kRegionWidth) return text;
  return "";
}

// Regions that tell the groups of one entity apart; the group with the
// entity's own fields keeps an empty region.
void NameRegions(std::vector<Group>& groups, std::size_t first, std::size_t last) {
  // Counts each text among the unnamed groups first and then assigns only those that occur once.
  // Two groups that both come to "Call Area 9" stay unnamed and go on to the next pass.
  auto unique = [&](auto textOf) {
    std::map<std::string, int> seen;
    for (std::size_t i = first + 1; i < last; ++i)
      if (groups[i].region.empty()) ++seen[textOf(groups[i])];
    for (std::size_t i = first + 1; i < last; ++i) {
      if (!groups[i].region.empty()) continue;
      std::string t = textOf(groups[i]);
      if (!t.empty() && seen[t] == 1) groups[i].region = t;
    }
  };
  unique(AreaText);
  unique([](const Group& g) { return "CQ " + g.fields.cqZone + " ITU " + g.fields.ituZone; });
  // The part number is the group's position and counts named groups too, so an unnamed group after
  // one named group becomes "Part 2".
  for (std::size_t i = first + 1, part = 1; i < last; ++i, ++part)
    if (groups[i].region.empty()) groups[i].region = "Part " + std::to_string(part);
}

// Both ends are ranks and both are included.
struct KeyInterval {
  std::uint32_t lo, hi;
  std::size_t group;
};

struct Segment {
  std::uint32_t lo, hi;
  std::size_t group;
};

// Paints nested intervals so that every key takes the innermost interval
// (the longest prefix); neighbouring pieces of one group are joined.
std::vector<Segment> Paint(std::vector<KeyInterval> ivs) {
  // At equal starts the longer interval comes first, so an enclosing prefix is opened before those
  // inside it. The method relies on any two intervals being nested or apart, never partly
  // overlapping.
  std::sort(ivs.begin(), ivs.end(), [](const KeyInterval& a, const KeyInterval& b) {
    return a.lo != b.lo ? a.lo < b.lo : a.hi > b.hi;
  });
  std::vector<Segment> out;
  auto emit = [&](std::uint32_t lo, std::uint32_t hi, std::size_t group) {
    // An empty piece arises when an inner interval starts or ends together with the one around it.
    if (lo > hi) return;
    if (!out.empty() && out.back().group == group && out.back().hi + 1 == lo)
      out.back().hi = hi;
    else
      out.push_back({lo, hi, group});
  };
  // The stack holds the intervals around the current position, innermost last, and `next` is the
  // first rank not yet painted. With A at 10 to 19 and B at 12 to 14, the start of B emits A 10 to
  // 11, and the final loop emits B 12 to 14 and then A 15 to 19.
  std::vector<KeyInterval> open;
  std::uint32_t next = 0;
  for (const KeyInterval& iv : ivs) {
    while (!open.empty() && open.back().hi < iv.lo) {
      emit(next, open.back().hi, open.back().group);
      next = open.back().hi + 1;
      open.pop_back();
    }
    // Ranks are unsigned, so lo - 1 would wrap at 0; nothing lies before rank 0 to be painted
    // anyway.
    if (!open.empty() && iv.lo > 0) emit(next, iv.lo - 1, open.back().group);
    next = iv.lo;
    open.push_back(iv);
  }
  while (!open.empty()) {
    emit(next, open.back().hi, open.back().group);
    next = open.back().hi + 1;
    open.pop_back();
  }
  return out;
}

// True when an entity other than `self` lists a prefix or an exact call
// that starts with `prefix`: a row for the prefix would take its calls.
bool OthersUnder(const std::vector<CtyEntity>& entities, std::size_t self,
                 const std::string& prefix) {
  for (std::size_t e = 0; e < entities.size(); ++e) {
    if (e == self) continue;
    // A listed text shorter than the prefix does not match. Exact calls count as well, so 4U1UN
    // listed elsewhere rules out 4U1U.
    for (const CtyPrefix& p : entities[e].prefixes)
      if (p.text.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

}  // namespace

std::string CountryNameFor(const std::string& ctyName) {
  auto it = ShortNames().find(ctyName);
  if (it != ShortNames().end()) return it->second;
  std::string name = ctyName;
  // Each step runs only while the name is still too long, so no more is shortened than needed:
  // "Turks & Caicos Islands" has 22 characters and becomes "Turks & Caicos Is.". The plural must
  // come before the singular, which would otherwise leave "I.s".
  if (name.size() > kCountryNameWidth) ReplaceAll(name, "Islands", "Is.");
  if (name.size() > kCountryNameWidth) ReplaceAll(name, "Island", "I.");
  if (name.size() > kCountryNameWidth) ReplaceAll(name, "Republic", "Rep.");
  if (name.size() > kCountryNameWidth) ReplaceAll(name, " of the ", " ");
  if (name.size() > kCountryNameWidth) ReplaceAll(name, " of ", " ");
  // The cut can fall just behind a word, so trailing blanks are removed after it.
  if (name.size() > kCountryNameWidth) name.resize(kCountryNameWidth);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string FitDecimal(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // Text that does not start with a number cannot be rounded and is simply cut.
  if (end == text.c_str()) return text.substr(0, width);
  std::size_t dot = text.find('.');
  int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
  char buf[32];
  // Starts with one decimal fewer, as the full text is already known not to fit. "-12.347" in
  // width 6 becomes "-12.35" in the first round. Text without decimals skips the loop and is cut
  // below.
  for (int d = decimals - 1; d >= 0; --d) {
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string s = buf;
    // Rounding a small negative value such as -0.25 to no decimals prints "-0".
    if (s == "-0") s = "0";
    if (s.size() <= width) return s;
  }
  return text.substr(0, width);
}

std::string TwoDigitZone(const std::string& text) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Text that is no number, or lies outside 0 to 99, is kept as it stands apart from the cut to
  // the zone width.
  if (end == text.c_str() || v < 0 || v > 99) return text.substr(0, kZoneWidth);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02ld", v);
  return buf;
}

CtyConversion ConvertCty(const std::vector<CtyEntity>& entities) {
  CtyConversion result;
  std::vector<Group> groups;
  std::vector<std::string> names(entities.size());
  std::vector<KeyInterval> intervals;
  std::unordered_map<std::string, std::size_t> prefixOwner;

  for (std::size_t e = 0; e < entities.size(); ++e) {
    const CtyEntity& ent = entities[e];
    if (ent.otherAwardList) {
      ++result.otherAwardEntities;
      continue;
    }
    names[e] = CountryNameFor(ent.name);
    Fields base{ent.continent.substr(0, kContinentWidth), TwoDigitZone(ent.cqZone),
                TwoDigitZone(ent.ituZone), FitDecimal(ent.latitude, kLatitudeWidth),
                FitDecimal(ent.longitude, kLongitudeWidth)};
    std::size_t first = groups.size();
    // The group with the entity's own fields is always made first, even if no prefix ends up in
    // it, because NameRegions leaves the first group without a region. Left empty, it gives no
    // rows.
    groups.push_back({e, base, {}, ""});
    for (const CtyPrefix& p : ent.prefixes) {
      if (p.exactCall) {
        ++result.exactCallsSkipped;
        continue;
      }
      if (!IsKeyString(p.text)) {
        result.unseenPrefixes.push_back(p.text);
        continue;
      }
      // The first entry of a prefix keeps it, whether the repeat comes from the same entity or
      // another; a second one would add an identical interval.
      if (!prefixOwner.emplace(p.text, e).second) {
        result.duplicatePrefixes.push_back(p.text);
        continue;
      }
      // The prefix starts from the entity's fields and replaces only those it gives itself.
      Fields f = base;
      if (p.continent) f.continent = p.continent->substr(0, kContinentWidth);
      if (p.cqZone) f.cqZone = TwoDigitZone(*p.cqZone);
      if (p.ituZone) f.ituZone = TwoDigitZone(*p.ituZone);
      if (p.latitude) f.latitude = FitDecimal(*p.latitude, kLatitudeWidth);
      if (p.longitude) f.longitude = FitDecimal(*p.longitude, kLongitudeWidth);
      // The search begins at this entity's first group, so equal fields never merge two entities.
      std::size_t g = first;
      while (g < groups.size() && !(groups[g].fields == f)) ++g;
      if (g == groups.size()) groups.push_back({e, f, {}, ""});
      groups[g].prefixes.push_back(p.text);
      std::uint32_t lo = KeyRank(p.text);
      // This needs the keys that share a prefix to have consecutive ranks beginning at the
      // prefix's own; the - 1 makes the upper end inclusive.
      intervals.push_back({lo, lo + KeysStartingWith(static_cast<int>(p.text.size())) - 1, g});
    }
    bool any = false;
    for (std::size_t g = first; g < groups.size(); ++g) any = any || !groups[g].prefixes.empty();
    // An entity of exact calls only (4U1ITU, 4U1UN) is reached through its
    // primary prefix (4U1I, 4U1U) when that fits a key and takes no other
    // entity's calls.
    const std::string& primary = ent.primaryPrefix;
    // The emplace stands last because it claims the prefix, which must happen only when the other
    // conditions hold.
    if (!any && IsKeyString(primary) && !OthersUnder(entities, e, primary) &&
        prefixOwner.emplace(primary, e).second) {
      groups[first].prefixes.push_back(primary);
      std::uint32_t lo = KeyRank(primary);
      intervals.push_back({lo, lo + KeysStartingWith(static_cast<int>(primary.size())) - 1, first});
      result.entitiesFromPrimaryPrefix.push_back(ent.name);
      any = true;
    }
    // Runs once the entity's prefixes are all assigned, since the call areas are read from them.
    NameRegions(groups, first, groups.size());
    if (!any) result.entitiesWithoutRows.push_back(ent.name);
  }

  std::vector<std::vector<Segment>> byGroup(groups.size());
  // All entities are painted in one go because a longer prefix of one may lie inside a shorter
  // prefix of another.
  for (const Segment& s : Paint(std::move(intervals))) byGroup[s.group].push_back(s);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // A group has no segments when it has no prefixes or when longer prefixes took all of its
    // keys; it is not counted as a country.
    if (byGroup[g].empty()) continue;
    ++result.countries;
    CountryEntry row;
    row.name = names[groups[g].entity];
    row.region = groups[g].region;
    row.continent = groups[g].fields.continent;
    row.cqZone = groups[g].fields.cqZone;
    row.ituZone = groups[g].fields.ituZone;
    row.latitude = groups[g].fields.latitude;
    row.longitude = groups[g].fields.longitude;
    // The rows of a group differ only in their key range, so one row is filled once and copied
    // with new ends.
    for (const Segment& s : byGroup[g]) {
      row.prefixFrom = KeyAt(s.lo);
      row.prefixTo = KeyAt(s.hi);
      result.rows.push_back(row);
    }
  }
  return result;
}

}  // namespace kelvo

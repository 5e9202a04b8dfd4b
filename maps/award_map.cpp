/*
 * Joins the country list with the log's counters into the data the map drawings work from.
 * BandSelection and ModeSelection turn typed text into selection numbers, which StatusOf expands
 * into ranges of counters. BuildAwardMap asks StatusOf about each named country, adds its
 * direction and distance from home, tallies the totals and sorts the result. MapStatusAttr and
 * PcColour supply colours for a status or a colour number.
 */
#include "maps/award_map.h"

#include <algorithm>
#include <unordered_set>

#include "geo/great_circle.h"
#include "setup/decimal_text.h"
#include "spots/spot_status.h"
#include "stats/selections.h"

namespace kelvo::maps {

const char* MapStatusText(MapStatus status) {
  switch (status) {
    case MapStatus::Confirmed:
      return "Confirmed";
    case MapStatus::Worked:
      return "Worked, not confirmed";
    case MapStatus::Needed:
      break;
  }
  return "Needed";
}

std::uint8_t MapStatusAttr(MapStatus status) {
  switch (status) {
    case MapStatus::Confirmed:
      return StatusAttr(SpotStatus::Worked);
    case MapStatus::Worked:
      return StatusAttr(SpotStatus::NotConfirmed);
    case MapStatus::Needed:
      break;
  }
  return StatusAttr(SpotStatus::NewCountry);
}

Rgb PcColour(int colour) {
  static constexpr Rgb kColours[16] = {
      {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
      {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
      {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
  };
  // The mask keeps the index inside the table and drops the background of a text attribute: 0x17
  // gives colour 7.
  return kColours[colour & 15];
}

namespace {

// Changes the letters a to z only, whatever the locale; other bytes pass through as they are.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

}  // namespace

int BandSelection(std::string_view text, const NameLists& names) {
  const std::string wanted = Upper(text);
  if (wanted.empty() || wanted == "ALL") return stats::kBandAll;
  for (int b = 1; b <= kSummaryBands; ++b) {
    const std::string name = Upper(names.Band(b));
    // Without the test for an empty name, the text "m" would match the first band that has no
    // name, since an empty name plus "M" is "M".
    if (!name.empty() && (wanted == name || wanted == name + "M")) return b;
  }
  return 0;
}

int ModeSelection(std::string_view text, const NameLists& names) {
  const std::string wanted = Upper(text);
  if (wanted.empty() || wanted == "ALL") return stats::kModeMix;
  for (int m = 1; m <= kSummaryModes; ++m)
    if (!names.Mode(m).empty() && Upper(names.Mode(m)) == wanted) return m;
  return 0;
}

MapStatus StatusOf(const LogSummary& summary, const std::string& name, int band, int mode) {
  // A country the summary has no node for has no counters to look at, so it is still needed.
  const std::size_t node = summary.FindCountryNode(name);
  if (node == LogSummary::kNone) return MapStatus::Needed;
  const CountTable& counts = summary.Countries()[node].counts;
  bool worked = false;
  for (int b = stats::FirstBand(band); b <= stats::LastBand(band); ++b)
    for (int m = stats::FirstMode(mode); m <= stats::LastMode(mode); ++m) {
      if (!CountTable::InRange(m, b)) continue;
      const CountPair& p = counts.At(m, b);
      // One confirmed counter settles the answer at once. A worked one does not, because a later
      // band or mode may still be confirmed.
      if (p.confirmed != 0) return MapStatus::Confirmed;
      worked = worked || p.worked != 0;
    }
  return worked ? MapStatus::Worked : MapStatus::Needed;
}

AwardMap BuildAwardMap(const CountryList& countries, const LogSummary& summary, GeoPoint home,
                       std::string call, int band, int mode, const PlacedContactSource& contacts) {
  AwardMap map;
  map.home = home;
  map.call = std::move(call);
  map.band = band;
  map.mode = mode;
  std::unordered_set<std::string> seen;
  for (const Country& c : countries.Countries()) {
    // Empty names are turned away before they reach the set. For a repeated name the insert fails,
    // so the coordinates of the first listing win.
    if (c.name.empty() || !seen.insert(c.name).second) continue;
    MapCountry entry;
    entry.name = c.name;
    entry.continent = c.continent;
    entry.place = {DecimalValue(c.latitude), DecimalValue(c.longitude)};
    entry.status = StatusOf(summary, c.name, band, mode);
    const GreatCirclePath path = PathBetween(home.latitude, home.longitudeWest,
                                             entry.place.latitude, entry.place.longitudeWest);
    entry.bearing = path.bearing;
    entry.arcDegrees = path.arcDegrees;
    // A confirmed country adds to both totals, so worked is never less than confirmed.
    if (entry.status != MapStatus::Needed) ++map.worked;
    if (entry.status == MapStatus::Confirmed) ++map.confirmed;
    map.countries.push_back(std::move(entry));
  }
  // Names are unique by now, so equal bearings still give one fixed order. BrailleCell::country
  // holds positions in this vector, so it must not be reordered once a map has been drawn from it.
  std::stable_sort(map.countries.begin(), map.countries.end(),
                   [](const MapCountry& a, const MapCountry& b) {
                     if (a.bearing != b.bearing) return a.bearing < b.bearing;
                     return a.name < b.name;
                   });
  // The default source is an empty function, and calling that would throw; the contacts then stay
  // empty.
  if (contacts) map.contacts = contacts(band, mode);
  return map;
}

}  // namespace kelvo::maps

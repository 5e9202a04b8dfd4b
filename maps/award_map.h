// What the award map shows: every country of the country list at its place,
// with its status for one band and mode selection as the award windows
// count it, ordered by bearing from the home station.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/country_list.h"
#include "maps/coastlines.h"
#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"

namespace kelvo::maps {

enum class MapStatus { Confirmed, Worked, Needed };

// The status as the legend names it: "Confirmed", "Worked, not confirmed",
// "Needed".
const char* MapStatusText(MapStatus status);

// The text attribute (a colour on black) the status is drawn in: the colour
// a DX spot that would bring this country has (needed: a new country's;
// worked, not confirmed: a spot not confirmed; confirmed: nothing to gain).
std::uint8_t MapStatusAttr(MapStatus status);

// The PC colour 0..15 as red, green and blue, each 0..255.
struct Rgb {
  std::uint8_t r, g, b;
};
Rgb PcColour(int colour);

struct MapCountry {
  std::string name;
  std::string continent;
  GeoPoint place;  // from the country list
  MapStatus status = MapStatus::Needed;
  double bearing = 0;     // from the home station, degrees
  double arcDegrees = 0;  // of great circle from the home station
};

// A contact placed by its own grid square rather than its country's centre.
struct PlacedContact {
  std::string country;
  GeoPoint place;
  bool confirmed = false;
};

// The contacts a logbook knows the grid square of, within the band and mode
// selection. The logbook keeps no grid square of its own: the caller
// passes what another store holds, or nothing.
using PlacedContactSource = std::function<std::vector<PlacedContact>(int band, int mode)>;

struct AwardMap {
  GeoPoint home;
  std::string call;
  int band = 0;                       // 1..13 or stats::kBandAll
  int mode = 0;                       // 1..6 or stats::kModeMix
  std::vector<MapCountry> countries;  // in bearing order, then by name
  std::vector<PlacedContact> contacts;
  std::int32_t worked = 0;  // countries worked within the selection
  std::int32_t confirmed = 0;
};

// The status of country `name` for the selection, from the counters: worked
// when some counter of the selection is worked, confirmed when some is
// confirmed.
MapStatus StatusOf(const LogSummary& summary, const std::string& name, int band, int mode);

// The band (mode) selection a text names: a band (mode) of the lists,
// letters in either case ("20", "20m" for a band named "20"), or "all"
// (and an empty text) for every band (mode); 0 for a text that names none.
int BandSelection(std::string_view text, const NameLists& names);
int ModeSelection(std::string_view text, const NameLists& names);

// One entry per country of the list with a name (the same name listed
// again with other zones is shown once, at its first place).
AwardMap BuildAwardMap(const CountryList& countries, const LogSummary& summary, GeoPoint home,
                       std::string call, int band, int mode,
                       const PlacedContactSource& contacts = nullptr);

}  // namespace kelvo::maps

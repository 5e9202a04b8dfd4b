// The award map on the whole screen: rows 1-23 the braille map, row 24 the
// country under the marker (name, bearing, distance, status), row 25 the
// keys. Drawn straight through the program's screen, as the terminal is;
// the desktop is drawn again afterwards by the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "maps/award_map.h"
#include "maps/braille_map.h"
#include "maps/drawing.h"
#include "maps/views/map_palette.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "setup/band_mode_tables.h"

namespace kelvo::maps_views {

// What the screen shows besides the map.
struct MapScreenState {
  std::size_t selected = 0;  // in AwardMap::countries
  bool boxShown = false;     // the country's worked/confirmed line
  std::string note;          // replaces the country's line on row 24 once
};

// The country's line on row 24: "Japan  330° 10,876 km  Worked, not
// confirmed" (the degree sign as CP437 has it), in the setup's unit.
std::string CountryNote(const maps::MapCountry& country, std::uint16_t distanceUnit);

// Draws everything into `image` (CP437 text, braille cells for the map).
void DrawMapScreen(ScreenImage& image, const maps::BrailleMap& braille, const maps::AwardMap& map,
                   const LogSummary& summary, const NameLists& names, std::uint16_t distanceUnit,
                   const MapScreenState& state);

struct MapScreenContext {
  Screen& screen;
  EventSource& input;
  const maps::AwardMap& map;
  const maps::BrailleMap& braille;
  const LogSummary& summary;
  const NameLists& names;
  std::uint16_t distanceUnit = 0;
  // F2 prints the map (through the printer port) and F3 writes the PNG;
  // each returns what row 24 then says.
  std::function<std::string(maps::PictureFormat)> output;
  // Row 24 until the first key (why the map has no shores), if anything.
  std::string firstNote;
};

// Runs until Esc; true when the program was asked to end meanwhile. The
// map must hold at least one country.
bool RunMapScreen(const MapScreenContext& context);

}  // namespace kelvo::maps_views

// The colour roles of the map screen, which draws outside the windowing
// framework (as the terminal does) and so has a palette of its own: every
// attribute it draws beyond the map's dots comes from here. The dots take
// the colours of what they show (maps::MapStatusAttr, kShoreAttr,
// kRimAttr).
#pragma once

#include <cstdint>

namespace kelvo::maps_views {

enum class MapRole : std::uint8_t {
  Ground,  // the map's empty cells and row 24: light grey on black
  Marker,  // the country under the marker: yellow on blue
  Keys,    // row 25: black on light grey, as the status line
  Box,     // the country's award line: white on blue
};

constexpr std::uint8_t MapColour(MapRole role) {
  switch (role) {
    case MapRole::Ground:
      return 0x07;
    case MapRole::Marker:
      return 0x1E;
    case MapRole::Keys:
      return 0x70;
    case MapRole::Box:
      return 0x1F;
  }
  return 0x07;
}

}  // namespace kelvo::maps_views

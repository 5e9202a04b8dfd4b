// The award map for the 80 x 23 cells of the screen, in braille: each cell
// holds 2 x 4 dots, so the map is 160 x 92 dots. Shores and the rim are
// dots; a cell that holds countries is filled in the colour of the most
// needed of them.
#pragma once

#include <array>
#include <cstdint>

#include "maps/award_map.h"
#include "maps/coastlines.h"
#include "maps/projection.h"

namespace kelvo::maps {

inline constexpr int kBrailleColumns = 80;
inline constexpr int kBrailleRows = 23;
inline constexpr int kDotsAcross = 2 * kBrailleColumns;
inline constexpr int kDotsDown = 4 * kBrailleRows;

inline constexpr std::uint8_t kShoreAttr = 0x07;  // light grey on black
inline constexpr std::uint8_t kRimAttr = 0x08;    // dark grey
inline constexpr std::uint8_t kAllDots = 0xFF;

struct BrailleCell {
  std::uint8_t dots = 0;  // bit k: dot k + 1 of the Unicode braille pattern
  std::uint8_t attr = kShoreAttr;
  int country = -1;  // the country (in AwardMap::countries) the cell shows
};

struct BrailleMap {
  std::array<BrailleCell, kBrailleColumns * kBrailleRows> cells{};
  BrailleCell& At(int x, int y) { return cells[static_cast<std::size_t>(y * kBrailleColumns + x)]; }
  const BrailleCell& At(int x, int y) const {
    return cells[static_cast<std::size_t>(y * kBrailleColumns + x)];
  }
};

// The bit of the dot at (dx, dy) of a cell, dx 0..1, dy 0..3.
std::uint8_t BrailleDot(int dx, int dy);

// The disc of the screen map: centred in the 160 x 92 dots (cells are twice
// as high as wide, so dots are square), the rim just inside the top and
// bottom.
AzimuthalProjection BrailleProjection(const GeoPoint& home);

// The cell (column, row) a country's place falls in.
struct CellPosition {
  int x = 0;
  int y = 0;
};
CellPosition CountryCell(const AwardMap& map, std::size_t country);

BrailleMap DrawBrailleMap(const AwardMap& map, const Coastlines& coast);

}  // namespace kelvo::maps

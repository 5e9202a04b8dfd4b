/*
 * Renders an award map as a grid of braille cells centred on the home station. DrawBrailleMap lays
 * down the countries first, then the rim, the placed contacts and the shores. That order carries
 * the priorities, because SetDot leaves country cells alone and mostly keeps the colour a cell
 * already has. Countries and outlines go through the same projection, so they line up.
 */
#include "maps/braille_map.h"

#include <algorithm>
#include <cmath>

namespace kelvo::maps {

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetDot(BrailleMap& map, double x, double y, std::uint8_t attr) {
  // Rounds down before the cast, which alone would turn -0.4 into 0 and let a point outside the
  // map pass the range test.
  const int dx = static_cast<int>(std::floor(x)), dy = static_cast<int>(std::floor(y));
  if (dx < 0 || dy < 0 || dx >= kDotsAcross || dy >= kDotsDown) return;
  BrailleCell& cell = map.At(dx / 2, dy / 4);
  if (cell.country >= 0) return;
  // A contact's colour is kept against shores and the rim drawn later.
  if (cell.dots == 0 || (attr == kShoreAttr && cell.attr == kRimAttr)) cell.attr = attr;
  // Dot (5, 6) lies in cell (2, 1) at position (1, 2), which is bit 0x20.
  cell.dots |= BrailleDot(dx % 2, dy % 4);
}

// The more a status still needs, the more it shows in a shared cell.
int Need(MapStatus s) {
  switch (s) {
    case MapStatus::Needed:
      return 2;
    case MapStatus::Worked:
      return 1;
    case MapStatus::Confirmed:
      break;
  }
  return 0;
}

}  // namespace

std::uint8_t BrailleDot(int dx, int dy) {
  // Unicode numbers the upper six dots first, column by column, and the bottom row last as dots 7
  // and 8; hence 0x40 and 0x80 end the two columns.
  static constexpr std::uint8_t kBits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  return kBits[dx & 1][dy & 3];
}

AzimuthalProjection BrailleProjection(const GeoPoint& home) {
  // The centre is (80, 46) and the radius 45.5, so the rim runs from 0.5 to 91.5 and stays within
  // dot rows 0 to 91.
  return AzimuthalProjection(home, kDotsAcross / 2.0, kDotsDown / 2.0, kDotsDown / 2.0 - 0.5);
}

CellPosition CountryCell(const AwardMap& map, std::size_t country) {
  const AzimuthalProjection projection = BrailleProjection(map.home);
  const MapCountry& c = map.countries[country];
  const PlanePoint p = projection.At(c.bearing, c.arcDegrees);
  // The home station at (80, 46) lands in cell (40, 11). The clamp keeps the result a valid index
  // for BrailleMap::At.
  const int x = std::clamp(static_cast<int>(std::floor(p.x)) / 2, 0, kBrailleColumns - 1);
  const int y = std::clamp(static_cast<int>(std::floor(p.y)) / 4, 0, kBrailleRows - 1);
  return {x, y};
}

BrailleMap DrawBrailleMap(const AwardMap& map, const Coastlines& coast) {
  BrailleMap out;
  const AzimuthalProjection projection = BrailleProjection(map.home);
  for (std::size_t i = 0; i < map.countries.size(); ++i) {
    const CellPosition at = CountryCell(map, i);
    BrailleCell& cell = out.At(at.x, at.y);
    // On equal need the country already in the cell stays, which is the one earlier in bearing
    // order.
    if (cell.country >= 0 && Need(map.countries[static_cast<std::size_t>(cell.country)].status) >=
                                 Need(map.countries[i].status))
      continue;
    cell.country = static_cast<int>(i);
    cell.dots = kAllDots;
    cell.attr = MapStatusAttr(map.countries[i].status);
  }
  const double R = projection.Radius();
  // The rim is about 286 dots round, so steps of one degree are less than a dot apart and leave no
  // gaps.
  for (int k = 0; k < 360; ++k) {
    const double a = k * kPi / 180;
    SetDot(out, projection.CentreX() + R * std::sin(a), projection.CentreY() - R * std::cos(a),
           kRimAttr);
  }
  // Contacts placed by their grid square: a dot each, over the shores.
  for (const PlacedContact& c : map.contacts) {
    const PlanePoint p = projection.Project(c.place);
    SetDot(out, p.x, p.y, MapStatusAttr(c.confirmed ? MapStatus::Confirmed : MapStatus::Worked));
  }
  // Each shore's points joined by dots, except across a jump (near the
  // antipode neighbours land on opposite sides of the rim).
  const double jump = R * 0.25;
  for (const auto& line : coast.lines) {
    bool first = true;
    PlanePoint last;
    for (const GeoPoint& g : line) {
      const PlanePoint p = projection.Project(g);
      const double length = std::hypot(p.x - last.x, p.y - last.y);
      // Two steps per dot of length leave no holes: a length of 3.2 gives 7 steps, so 6 dots
      // before the end point. For the first point of a line, last is not set yet, so only the
      // point itself is drawn.
      const int steps = first || length >= jump ? 0 : static_cast<int>(std::ceil(length * 2));
      for (int k = 1; k < steps; ++k)
        SetDot(out, last.x + (p.x - last.x) * k / steps, last.y + (p.y - last.y) * k / steps,
               kShoreAttr);
      SetDot(out, p.x, p.y, kShoreAttr);
      first = false;
      last = p;
    }
  }
  return out;
}

}  // namespace kelvo::maps

#include "geo/grid_locator.h"

#include <cstdio>

namespace kelvo {

namespace {

int Upper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

std::optional<GridPoint> GridSquareCentre(std::string_view grid) {
  if (grid.size() != 2 && grid.size() != 4 && grid.size() != 6 && grid.size() != 8)
    return std::nullopt;
  // East longitude from -180 and latitude from -90, cell by cell.
  double lon = -180, lat = -90, lonCell = 20, latCell = 10;
  for (std::size_t i = 0; i < grid.size(); i += 2) {
    const int a = Upper(grid[i]), b = Upper(grid[i + 1]);
    int x = 0, y = 0;
    if (i == 0 || i == 4) {
      const int last = i == 0 ? 'R' : 'X';
      if (a < 'A' || a > last || b < 'A' || b > last) return std::nullopt;
      x = a - 'A';
      y = b - 'A';
    } else {
      if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
      x = a - '0';
      y = b - '0';
    }
    if (i > 0) {
      const double parts = i == 4 ? 24 : 10;
      lonCell /= parts;
      latCell /= parts;
    }
    lon += x * lonCell;
    lat += y * latCell;
  }
  lon += lonCell / 2;
  lat += latCell / 2;
  GridPoint p;
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", lat);
  p.latitude = text;
  std::snprintf(text, sizeof text, "%.1f", -lon);  // west positive
  p.longitude = text;
  if (p.latitude == "-0.0") p.latitude = "0.0";
  if (p.longitude == "-0.0") p.longitude = "0.0";
  return p;
}

}  // namespace kelvo

// The world's shorelines as lines of points, read from the binned
// coastline files of Debian's gmt-gshhg packages (netCDF, see README.md).
#pragma once

#include <string>
#include <vector>

namespace kelvo::maps {

struct GeoPoint {
  double latitude = 0;       // north positive
  double longitudeWest = 0;  // west positive, as the logbook keeps positions
};

// Each line is one piece of shoreline inside one bin of the file; pieces
// of the same shore meet at bin edges.
struct Coastlines {
  std::vector<std::vector<GeoPoint>> lines;
};

struct CoastlineResult {
  Coastlines coast;
  std::string error;  // empty when the file was read
};

// The crude (c) and low (l) resolution files, where Debian installs them.
inline constexpr const char* kCrudeCoastFile = "/usr/share/gmt-gshhg/binned_GSHHS_c.nc";
inline constexpr const char* kLowCoastFile = "/usr/share/gmt-gshhg/binned_GSHHS_l.nc";

// Reads the shorelines (level 1, land against ocean, and the lakes' level
// 2 shores) of a binned file. A file that is missing or not such a file
// gives an empty set and the reason.
CoastlineResult LoadCoastlines(const std::string& path);

}  // namespace kelvo::maps

// The world's shorelines as lines of points, read from the binned
// coastline files of Debian's gmt-gshhg packages (netCDF, see README.md).
#pragma once

#include <cstdint>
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

// The variables of a binned file that the shores are decoded from (see
// README.md), as the file holds them: counts first, then the arrays, which
// may be shorter or longer than the counts say.
struct BinnedCoast {
  int binMinutes = 0;
  int binsAcross = 0;  // bins in 360 degrees of longitude
  int bins = 0;
  int segments = 0;
  int points = 0;
  std::vector<int> firstSegment;           // per bin
  std::vector<std::int16_t> segmentCount;  // per bin
  std::vector<int> segmentInfo;            // per segment: points, level, exit, entry
  std::vector<int> firstPoint;             // per segment
  std::vector<std::uint16_t> dx, dy;       // per point, steps from the bin's corner
};

// The shores of levels 1 and 2. Whatever the values, nothing is read
// outside the arrays: a bin, segment or point that is not there is left
// out, and so is a segment of fewer than two points; decoding stops before
// the lines would hold more points than the file.
Coastlines DecodeBinnedCoast(const BinnedCoast& file);

// The crude (c) and low (l) resolution files, where Debian installs them
// (the build's KELVO_GSHHG_DIR, /usr/share/gmt-gshhg unless told).
std::string CrudeCoastFile();
std::string LowCoastFile();

// Reads the shorelines (level 1, land against ocean, and the lakes' level
// 2 shores) of a binned file. A file that is missing or not such a file
// gives an empty set and the reason.
CoastlineResult LoadCoastlines(const std::string& path);

}  // namespace kelvo::maps

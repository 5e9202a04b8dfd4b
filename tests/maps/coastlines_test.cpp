// The binned coastline file Debian installs, decoded: shores where the
// world has them and nowhere else.
#include "maps/coastlines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/temp_dir.h"

namespace kelvo::maps {
namespace {

// The distance in degrees (on the flat lat/lon grid) from p to the
// nearest point of any shore.
double NearestShore(const Coastlines& coast, GeoPoint p) {
  double best = 1e9;
  for (const auto& line : coast.lines)
    for (const GeoPoint& q : line)
      best = std::min(best, std::hypot(q.latitude - p.latitude, q.longitudeWest - p.longitudeWest));
  return best;
}

TEST(Coastlines, TheCrudeFileHasShoresWhereTheWorldHasThem) {
  const CoastlineResult read = LoadCoastlines(CrudeCoastFile());
  ASSERT_EQ(read.error, "");
  ASSERT_GT(read.coast.lines.size(), 100u);
  for (const auto& line : read.coast.lines)
    for (const GeoPoint& p : line) {
      ASSERT_LE(std::fabs(p.latitude), 90);
      ASSERT_LE(std::fabs(p.longitudeWest), 180);
    }
  struct Place {
    const char* name;
    GeoPoint where;
    bool shore;  // a shore within a degree, else none within three
  };
  const Place places[] = {
      {"Strait of Gibraltar", {36.0, 5.6}, true}, {"Cape Agulhas", {-34.8, -20.0}, true},
      {"Cape Horn", {-55.9, 67.3}, true},         {"Cape Cod", {41.8, 70.0}, true},
      {"Sahara", {23.0, -10.0}, false},           {"Siberia", {62.0, -100.0}, false},
      {"South Atlantic", {-30.0, 20.0}, false},   {"Kalahari", {-24.0, -21.0}, false},
  };
  for (const Place& p : places) {
    const double d = NearestShore(read.coast, p.where);
    if (p.shore)
      EXPECT_LT(d, 1.0) << p.name;
    else
      EXPECT_GT(d, 3.0) << p.name;
  }
}

TEST(Coastlines, AFileThatIsNoneGivesNoShoresAndSaysWhy) {
  test::TempDir dir;
  dir.Write("coast.nc", "not a netCDF file");
  for (const std::string& path : {dir.File("coast.nc"), dir.File("missing.nc")}) {
    const CoastlineResult read = LoadCoastlines(path);
    EXPECT_TRUE(read.coast.lines.empty()) << path;
    EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
  }
}

}  // namespace
}  // namespace kelvo::maps

// The projection against the bearing window's own figures: a place is drawn
// where the point at its bearing and distance lies.
#include "maps/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geo/great_circle.h"

namespace kelvo::maps {
namespace {

struct Case {
  const char* home[2];  // latitude, longitude west, as the setup keeps them
  const char* place[2];
};

TEST(Projection, APlaceLiesAtItsBearingAndDistanceWithinAPixel) {
  const Case cases[] = {
      {{"41.7", "72.7"}, {"35.7", "-139.7"}},   // Connecticut to Tokyo
      {{"41.7", "72.7"}, {"-33.9", "-151.2"}},  // to Sydney
      {{"41.7", "72.7"}, {"51.5", "0.1"}},      // to London
      {{"41.7", "72.7"}, {"-54.8", "68.3"}},    // to Ushuaia
      {{"52.5", "-13.4"}, {"-34.6", "58.4"}},   // Berlin to Buenos Aires
      {{"52.5", "-13.4"}, {"64.1", "21.9"}},    // to Reykjavik
      {{"-33.9", "-18.4"}, {"21.3", "157.8"}},  // Cape Town to Honolulu
      {{"0", "0"}, {"0", "-90"}},               // a quarter round the equator
      {{"0", "0"}, {"60", "0"}},                // due north
      {{"35.7", "-139.7"}, {"40.4", "3.7"}},    // Tokyo to Madrid
  };
  constexpr double kRadius = 100;  // pixels from the centre to the antipode
  for (const Case& c : cases) {
    GreatCircleData data;
    data.Point1Latitude = c.home[0];
    data.Point1Longitude = c.home[1];
    data.Point2Latitude = c.place[0];
    data.Point2Longitude = c.place[1];
    ComputeDistanceBearing(data, 0);
    const double bearing = std::stod(data.ShortPathBearing);
    const double km = std::stod(data.Distance);
    SCOPED_TRACE(std::string(c.place[0]) + "," + c.place[1] + " from " + c.home[0] + "," +
                 c.home[1] + ": " + data.ShortPathBearing + " deg " + data.Distance + " km");

    const AzimuthalProjection projection({std::stod(c.home[0]), std::stod(c.home[1])}, 150, 120,
                                         kRadius);
    const PlanePoint drawn = projection.Project({std::stod(c.place[0]), std::stod(c.place[1])});
    // Where the point at that bearing and distance is, worked out here:
    // north up, east to the right, the rim half the circumference away.
    const double r = km / (180 * DegreeLength(0)) * kRadius;
    const double a = bearing * 3.14159265358979 / 180;
    EXPECT_NEAR(drawn.x, 150 + r * std::sin(a), 1.0);
    EXPECT_NEAR(drawn.y, 120 - r * std::cos(a), 1.0);
    const PlanePoint at = projection.At(bearing, km / DegreeLength(0));
    EXPECT_NEAR(std::hypot(drawn.x - at.x, drawn.y - at.y), 0, 1.0);
  }
}

TEST(Projection, TheAntipodeLiesOnTheRimAndTheHomeInTheCentre) {
  const GeoPoint home{41.7, 72.7};
  const AzimuthalProjection projection(home, 0, 0, 50);
  const PlanePoint centre = projection.Project(home);
  EXPECT_NEAR(std::hypot(centre.x, centre.y), 0, 0.05);
  const GeoPoint far = Antipode(home);
  EXPECT_DOUBLE_EQ(far.latitude, -41.7);
  EXPECT_DOUBLE_EQ(far.longitudeWest, -107.3);
  const PlanePoint rim = projection.Project(far);
  EXPECT_NEAR(std::hypot(rim.x, rim.y), 50, 0.05);
}

}  // namespace
}  // namespace kelvo::maps

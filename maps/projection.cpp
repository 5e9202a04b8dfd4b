/*
 * Turns a place into a point on the disc: Project gets bearing and arc from PathBetween and hands
 * them to At, which scales and rotates them about the centre.
 */
#include "maps/projection.h"

#include <cmath>

#include "geo/great_circle.h"

namespace kelvo::maps {

namespace {
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
}

PlanePoint AzimuthalProjection::At(double bearing, double arcDegrees) const {
  // With a radius of 200, bearing 90 and arc 45 give r = 50, hence (cx + 50, cy).
  const double r = arcDegrees / 180 * radius_;
  const double a = bearing * kRadiansPerDegree;
  return {cx_ + r * std::sin(a), cy_ - r * std::cos(a)};
}

PlanePoint AzimuthalProjection::Project(const GeoPoint& place) const {
  const GreatCirclePath path =
      PathBetween(centre_.latitude, centre_.longitudeWest, place.latitude, place.longitudeWest);
  return At(path.bearing, path.arcDegrees);
}

GeoPoint Antipode(const GeoPoint& p) {
  double west = p.longitudeWest + 180;
  // Keeps the longitude within 180 either way: 100 becomes 280, then -80.
  if (west > 180) west -= 360;
  return {-p.latitude, west};
}

double KilometresPerDegree() { return DegreeLength(0); }

}  // namespace kelvo::maps

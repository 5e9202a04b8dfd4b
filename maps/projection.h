// The azimuthal equidistant projection centred on the home station: every
// place lies in the direction of its great-circle bearing from the centre,
// at a distance from the centre proportional to its great-circle distance;
// the antipode is the rim of the disc.
#pragma once

#include "maps/coastlines.h"

namespace kelvo::maps {

// On the page or screen: x to the right, y downward. North of the centre
// is up and east of it to the right.
struct PlanePoint {
  double x = 0;
  double y = 0;
};

class AzimuthalProjection {
 public:
  // `radius` is the rim's distance from (cx, cy): the antipode, 180 degrees
  // of arc away.
  AzimuthalProjection(GeoPoint centre, double cx, double cy, double radius)
      : centre_(centre), cx_(cx), cy_(cy), radius_(radius) {}

  const GeoPoint& Centre() const { return centre_; }
  double Radius() const { return radius_; }
  double CentreX() const { return cx_; }
  double CentreY() const { return cy_; }

  // Where the point at `bearing` degrees (0 north, 90 east) and `arcDegrees`
  // of great circle from the centre is drawn.
  PlanePoint At(double bearing, double arcDegrees) const;
  // Where a place is drawn, by the great-circle bearing and distance of geo/.
  PlanePoint Project(const GeoPoint& place) const;

 private:
  GeoPoint centre_;
  double cx_;
  double cy_;
  double radius_;
};

// The place on the far side of the earth.
GeoPoint Antipode(const GeoPoint& p);

// Kilometres of one degree of great circle, as the bearing window counts.
double KilometresPerDegree();

}  // namespace kelvo::maps

// Great-circle distance, short and long path bearing, and the six-character
// grid square, between two points given as decimal-degree texts: latitude
// north positive, longitude WEST positive. A text that is empty or not a
// decimal number counts as 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/setup_data.h"

namespace kelvo {

// The one record shared by the points dialog, the results window, the
// country pane and the report. Widths are those of the stored texts.
struct GreatCircleData {
  std::string Point1Name;        // ShortStr[10]
  std::string Point1Latitude;    // ShortStr[5]
  std::string Point1Longitude;   // ShortStr[6]
  std::string Point2Name;        // ShortStr[10]
  std::string Point2Latitude;    // ShortStr[5]
  std::string Point2Longitude;   // ShortStr[6]
  std::string Distance;          // ShortStr[5], whole units
  std::string ShortPathBearing;  // ShortStr[3], whole degrees
  std::string LongPathBearing;   // ShortStr[3]
  std::string DistanceUnitText;  // ShortStr[4]: "KM", "Mi" or "N Mi"
  std::string GridSquare;        // ShortStr[6], of point 2
  bool operator==(const GreatCircleData&) const = default;
};

// The record as start-up leaves it once the configuration is read: point 1
// is the own city (its first ten characters) at the own position, point 2
// and the results are empty. Later changes of the setup do not reach it.
GreatCircleData InitialGreatCircleData(const SetupData& setup);

// Length of one degree of arc and the unit text for a DistanceUnit of the
// setup (0 km, 1 statute miles, 2 nautical miles); any other value is taken
// as kilometres.
double DegreeLength(std::uint16_t distanceUnit);
const char* DistanceUnitText(std::uint16_t distanceUnit);

// Writes Distance, both bearings and the unit text from the four coordinate
// texts. The arc cosine is 1.57079 - arctan(x / sqrt(1 - x^2)), with that
// constant rather than pi/2 in full, as the program has always reckoned
// (0,0 to 0,90 W is 9999.86 km before rounding).
// Points that coincide or are antipodal, or a point 1 at a pole, leave the
// bearing undefined: the bearing is then 0 (long path 180) and the distance
// the limit of the formula (0, or half the circumference).
void ComputeDistanceBearing(GreatCircleData& data, std::uint16_t distanceUnit);

// The path from point 1 to point 2 in degrees (latitude north, longitude
// west positive), unrounded: the arc in degrees (0..180) and the short path
// bearing (0 <= bearing < 360). ComputeDistanceBearing reports this path in
// whole units; the same rules hold where the bearing is undefined.
struct GreatCirclePath {
  double arcDegrees = 0;
  double bearing = 0;
};
GreatCirclePath PathBetween(double latitude1, double longitudeWest1, double latitude2,
                            double longitudeWest2);

// The centre of the grid square `locator` (two, four or six characters,
// letters in either case): false, and nothing written, when it is no
// locator.
bool GridSquareCentre(std::string_view locator, double& latitude, double& longitudeWest);

// Writes GridSquare, the six-character locator of point 2. A point on a cell
// boundary falls into the cell east and north of it.
void ComputeGridSquare(GreatCircleData& data);

// What the "Bearing and Grid" command does with the dialog's texts before it
// computes: both names upper-cased (a to z) and filled with blanks to ten
// characters, every empty coordinate text replaced by "0".
void PrepareBearingAndGrid(GreatCircleData& data);

// PrepareBearingAndGrid, ComputeDistanceBearing, then ComputeGridSquare.
void ComputeBearingAndGrid(GreatCircleData& data, std::uint16_t distanceUnit);

}  // namespace kelvo

#include "geo/great_circle.h"

#include <algorithm>
#include <cmath>

#include "platform/bytes.h"
#include "setup/decimal_text.h"

namespace kelvo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double K = 180 / kPi;      // degrees per radian
constexpr double kHalfPi = 1.57079;  // as in the printed tables; not pi/2
// Closer to +-1 than this, X gives no direction (the points coincide or are
// antipodal); a few metres on the ground.
constexpr double kDegenerate = 1e-13;

// Needs x strictly between -1 and 1, since the divisor is zero at the ends; ComputeDistanceBearing
// handles those itself. As kHalfPi is about 6.3e-6 short, an x just below 1 can give a tiny
// negative angle, which later rounds to 0.
double ArcCos(double x) { return kHalfPi - std::atan(x / std::sqrt(1 - x * x)); }

// Nearest whole number, halves away from zero, as text; never "-0".
std::string WholeText(double v) {
  // The clamp keeps the value within a 32-bit long, outside which lround has no defined result.
  long n = std::lround(std::clamp(v, -1e9, 1e9));
  return std::to_string(n);
}

std::string Cut(std::string s, std::size_t width) {
  if (s.size() > width) s.resize(width);
  return s;
}

// Whole part of v toward zero, held where a character can come of it.
int WholePart(double v) { return static_cast<int>(std::clamp(v, -1000.0, 1000.0)); }

char Offset(char base, double v) {
  return static_cast<char>(static_cast<unsigned char>(base + WholePart(v)));
}

double Frac(double v) { return v - std::trunc(v); }

}  // namespace

GreatCircleData InitialGreatCircleData(const SetupData& setup) {
  GreatCircleData data;
  data.Point1Name = setup.personal.City.substr(0, 10);
  data.Point1Latitude = setup.switches.Latitude;
  data.Point1Longitude = setup.switches.Longitude;
  return data;
}

double DegreeLength(std::uint16_t distanceUnit) {
  switch (distanceUnit) {
    case 1:
      return 69.041;
    case 2:
      return 60;
    default:
      return 111.11;
  }
}

// The cases must match those of DegreeLength, or the distance would be shown with the wrong unit.
const char* DistanceUnitText(std::uint16_t distanceUnit) {
  switch (distanceUnit) {
    case 1:
      return "Mi";
    case 2:
      return "N Mi";
    default:
      return "KM";
  }
}

GreatCirclePath PathBetween(double latitude1, double longitudeWest1, double latitude2,
                            double longitudeWest2) {
  double phi1 = latitude1 / K;
  double phi2 = latitude2 / K;
  double delta = (longitudeWest1 - longitudeWest2) / K;

  double x = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(delta);
  x = std::clamp(x, -1.0, 1.0);  // rounding may carry it just past +-1
  bool noDirection = 1 - std::fabs(x) < kDegenerate || std::fabs(std::cos(phi1)) < 1e-9;

  double d;
  if (1 - std::fabs(x) < kDegenerate)
    d = x > 0 ? kHalfPi - kPi / 2 : kHalfPi + kPi / 2;  // the formula's limit at X = +-1
  else
    d = ArcCos(x);

  double a = 0;
  if (!noDirection) {
    double c = (std::sin(phi2) - std::sin(phi1) * x) / (std::sin(d) * std::cos(phi1));
    if (c > -1 && c < 1)
      a = ArcCos(c);
    else if (c >= 1)
      a = 0;
    else
      a = kPi;
    a *= K;
    if (std::sin(delta) < 0) a = 360 - a;
    if (!std::isfinite(a)) a = 0;
  }
  return {d * K, a};
}

bool GridSquareCentre(std::string_view locator, double& latitude, double& longitudeWest) {
  if (locator.size() != 2 && locator.size() != 4 && locator.size() != 6) return false;
  auto letter = [](char c, char last) {
    const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return u >= 'A' && u <= last ? u - 'A' : -1;
  };
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
  double east = -180, north = -90, width = 20, height = 10;
  const int field[2] = {letter(locator[0], 'R'), letter(locator[1], 'R')};
  if (field[0] < 0 || field[1] < 0) return false;
  east += field[0] * width;
  north += field[1] * height;
  if (locator.size() >= 4) {
    const int square[2] = {digit(locator[2]), digit(locator[3])};
    if (square[0] < 0 || square[1] < 0) return false;
    width /= 10;
    height /= 10;
    east += square[0] * width;
    north += square[1] * height;
  }
  if (locator.size() == 6) {
    const int sub[2] = {letter(locator[4], 'X'), letter(locator[5], 'X')};
    if (sub[0] < 0 || sub[1] < 0) return false;
    width /= 24;
    height /= 24;
    east += sub[0] * width;
    north += sub[1] * height;
  }
  latitude = north + height / 2;
  longitudeWest = -(east + width / 2);
  return true;
}

void ComputeDistanceBearing(GreatCircleData& data, std::uint16_t distanceUnit) {
  const GreatCirclePath path =
      PathBetween(DecimalValue(data.Point1Latitude), DecimalValue(data.Point1Longitude),
                  DecimalValue(data.Point2Latitude), DecimalValue(data.Point2Longitude));
  const double a = path.bearing;
  long shortPath = std::lround(a);
  long longPath = shortPath >= 180 ? shortPath - 180 : shortPath + 180;
  data.ShortPathBearing = Cut(std::to_string(shortPath), 3);
  data.LongPathBearing = Cut(std::to_string(longPath), 3);
  data.Distance = Cut(WholeText(path.arcDegrees * DegreeLength(distanceUnit)), 5);
  data.DistanceUnitText = DistanceUnitText(distanceUnit);
}

void ComputeGridSquare(GreatCircleData& data) {
  double lambda = DecimalValue(data.Point2Longitude);
  double phi = DecimalValue(data.Point2Latitude);
  double x = (-lambda + 0.000001) / 20 + 9;
  double y = (phi + 0.000001) / 10 + 9;
  std::string grid(6, ' ');
  grid[0] = Offset('A', x);
  grid[1] = Offset('A', y);
  x = Frac(x) * 10;
  y = Frac(y) * 10;
  grid[2] = Offset('0', x);
  grid[3] = Offset('0', y);
  x = Frac(x) * 24;
  y = Frac(y) * 24;
  grid[4] = Offset('A', x);
  grid[5] = Offset('A', y);
  data.GridSquare = grid;
}

void PrepareBearingAndGrid(GreatCircleData& data) {
  for (std::string* name : {&data.Point1Name, &data.Point2Name}) {
    *name = UpperCased(name->substr(0, 10));
    name->resize(10, ' ');
  }
  for (std::string* coordinate :
       {&data.Point1Latitude, &data.Point1Longitude, &data.Point2Latitude, &data.Point2Longitude})
    if (coordinate->empty()) *coordinate = "0";
}

void ComputeBearingAndGrid(GreatCircleData& data, std::uint16_t distanceUnit) {
  PrepareBearingAndGrid(data);
  ComputeDistanceBearing(data, distanceUnit);
  ComputeGridSquare(data);
}

}  // namespace kelvo

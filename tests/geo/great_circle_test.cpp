/*
 * Checks the great-circle calculation, which takes two points as text and writes its answers back
 * as text into the same record. Latitudes are positive to the north and longitudes positive to the
 * west, so a point in Japan has a negative longitude. Most bearing tests are tables of cases run
 * through one shared checker, which repeats each case in all three units. Grid squares are
 * computed from point 2 alone, and the last test runs that step backwards, from a locator to its
 * centre and back.
 */
#include "geo/great_circle.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"

namespace kelvo {
namespace {

// Longitudes are west positive. Names and result fields keep their defaults, so a result seen
// after a compute call comes from that call.
GreatCircleData Points(const char* lat1, const char* lon1, const char* lat2, const char* lon2) {
  GreatCircleData d;
  d.Point1Latitude = lat1;
  d.Point1Longitude = lon1;
  d.Point2Latitude = lat2;
  d.Point2Longitude = lon2;
  return d;
}

// Expected texts for one pair of points. A null distance is not checked in that unit, but both
// bearings are required.
struct BearingCase {
  const char *lat1, *lon1, *lat2, *lon2;
  const char *shortPath, *longPath, *km, *mi, *nmi;
};

std::string Describe(const BearingCase& c) {
  return std::string(c.lat1) + "," + c.lon1 + " -> " + c.lat2 + "," + c.lon2;
}

// Each unit gets a new record, so no result can be left over from the unit before, and the
// bearings must come out the same whichever unit is asked for.
void ExpectBearings(const BearingCase& c) {
  const char* distances[3] = {c.km, c.mi, c.nmi};
  for (std::uint16_t unit = 0; unit < 3; ++unit) {
    GreatCircleData d = Points(c.lat1, c.lon1, c.lat2, c.lon2);
    // Unit 0 is kilometres, 1 statute miles and 2 nautical miles, the order of the distances
    // array.
    ComputeDistanceBearing(d, unit);
    EXPECT_EQ(d.ShortPathBearing, c.shortPath) << Describe(c);
    EXPECT_EQ(d.LongPathBearing, c.longPath) << Describe(c);
    if (distances[unit]) {
      EXPECT_EQ(d.Distance, distances[unit]) << Describe(c) << " unit " << unit;
    }
  }
}

// The scale is 20000 km, or 10800 nautical miles, to half the circle. The fourth row goes 20
// degrees due south: 20 * 111.11 = 2222 km and 20 * 60 = 1200 nautical miles. The long path is the
// short one turned by 180 within 0 to 359, so 48 gives 228 and 261 gives 81.
TEST(GreatCircleTest, WorkedExamples) {
  const BearingCase cases[] = {
      {"45.3", "90.7", "51.5", "0.1", "48", "228", "6280", "3902", "3391"},
      {"45.3", "90.7", "-33.9", "-151.2", "261", "81", "14686", "9126", "7931"},
      {"45.3", "90.7", "35.7", "-139.7", "321", "141", "9677", "6013", "5226"},
      {"45.3", "90.7", "25.3", "90.7", "180", "0", "2222", "1381", "1200"},
      {"0", "0", "0", "90", "270", "90", "10000", nullptr, nullptr},
      {"0", "0", "10", "0", "0", "180", "1111", "690", "600"},
  };
  for (const BearingCase& c : cases) ExpectBearings(c);
}

TEST(GreatCircleTest, ArcCosineUsesTheShortConstant) {
  // 6710.473 km with 1.57079, 6710.513 with pi/2 in full.
  GreatCircleData d = Points("45.3", "90.7", "4", "40");
  ComputeDistanceBearing(d, 0);
  EXPECT_EQ(d.Distance, "6710");
}

TEST(GreatCircleTest, DueNorthSouthEastAndWest) {
  const BearingCase cases[] = {
      {"10", "20", "30", "20", "0", "180", "2222", nullptr, nullptr},
      {"10", "20", "-10", "20", "180", "0", "2222", nullptr, nullptr},
  };
  for (const BearingCase& c : cases) ExpectBearings(c);

  // Point 2 east of point 1 has the smaller west longitude.
  GreatCircleData east = Points("40", "75", "40", "70");
  ComputeDistanceBearing(east, 0);
  // Only the half of the compass is checked, because a great circle between two points on the 40th
  // parallel does not set out at exactly 90 or 270 degrees.
  EXPECT_LT(std::stoi(east.ShortPathBearing), 180);
  GreatCircleData west = Points("40", "75", "40", "80");
  ComputeDistanceBearing(west, 0);
  EXPECT_GT(std::stoi(west.ShortPathBearing), 180);
}

TEST(GreatCircleTest, UnitTexts) {
  const char* texts[] = {"KM", "Mi", "N Mi"};
  for (std::uint16_t unit = 0; unit < 3; ++unit) {
    GreatCircleData d = Points("45.3", "90.7", "51.5", "0.1");
    ComputeDistanceBearing(d, unit);
    EXPECT_EQ(d.DistanceUnitText, texts[unit]) << "unit " << unit;
  }
}

// The distance still follows the angle between the points: from the south pole to 45 north is 135
// degrees, 135 * 111.11 = 15000 km.
TEST(GreatCircleTest, PointsWithoutADirection) {
  // Coinciding, antipodal, and point 1 at a pole: bearing 0, and the distance
  // the formula tends to.
  const BearingCase cases[] = {
      {"45.3", "90.7", "45.3", "90.7", "0", "180", "0", "0", "0"},
      {"0", "0", "0", "0", "0", "180", "0", "0", "0"},
      {"45.3", "90.7", "-45.3", "-89.3", "0", "180", "20000", "12427", "10800"},
      {"0", "0", "0", "180", "0", "180", "20000", "12427", "10800"},
      {"90", "0", "0", "0", "0", "180", "10000", nullptr, nullptr},
      {"-90", "30", "45", "0", "0", "180", "15000", nullptr, nullptr},
      {"90", "0", "90", "120", "0", "180", "0", nullptr, nullptr},
  };
  for (const BearingCase& c : cases) ExpectBearings(c);
}

// Only a pole at point 1 loses the direction. From 45.3 north the north pole is 44.7 degrees away,
// 4967 km, and the south pole 135.3 degrees, 15033 km.
TEST(GreatCircleTest, PointTwoAtAPoleStillHasADirection) {
  const BearingCase cases[] = {
      {"45.3", "90.7", "90", "0", "0", "180", "4967", nullptr, nullptr},
      {"45.3", "90.7", "-90", "0", "180", "0", "15033", nullptr, nullptr},
  };
  for (const BearingCase& c : cases) ExpectBearings(c);
}

// Every text is paired with every other and itself, which mixes empty, non-numeric, out-of-range
// and pole values. The results must hold only digits and minus signs, so a "nan" or "inf" would
// fail.
TEST(GreatCircleTest, NoInputGivesATextThatIsNotANumber) {
  const char* texts[] = {"", "abc", "999", "-999", "90", "-90", "180", "0", "1.2.3", "45.3"};
  for (const char* a : texts)
    for (const char* b : texts) {
      GreatCircleData d = Points(a, b, b, a);
      ComputeDistanceBearing(d, 1);
      ComputeGridSquare(d);
      for (const std::string* field : {&d.Distance, &d.ShortPathBearing, &d.LongPathBearing}) {
        ASSERT_FALSE(field->empty()) << a << " " << b;
        ASSERT_EQ(field->find_first_not_of("-0123456789"), std::string::npos)
            << a << " " << b << ": " << *field;
      }
      ASSERT_EQ(d.GridSquare.size(), 6u);
    }
}

TEST(GreatCircleTest, GridSquares) {
  struct Case {
    const char *lat, *lon, *grid;
  };
  const Case cases[] = {
      {"45.3", "90.7", "EN45PH"},   {"51.5", "0.1", "IO91WM"},   {"-33.9", "-151.2", "QF56OC"},
      {"35.7", "-139.7", "PM95UQ"}, {"0", "0", "JJ00AA"},        {"45.0", "90.0", "EN55AA"},
      {"", "", "JJ00AA"},           {"-0.01", "0.01", "II99XX"},
  };
  for (const Case& c : cases) {
    GreatCircleData d = Points("0", "0", c.lat, c.lon);
    ComputeGridSquare(d);
    EXPECT_EQ(d.GridSquare, c.grid) << c.lat << "," << c.lon;
  }
}

TEST(GreatCircleTest, StartsFromTheOwnCityAndPosition) {
  SetupData setup;
  setup.personal.City = "PINE HOLLOWS";
  setup.switches.Latitude = "-33.9";
  setup.switches.Longitude = "-151.2";
  GreatCircleData d = InitialGreatCircleData(setup);
  EXPECT_EQ(d.Point1Name, "PINE HOLLO");
  EXPECT_EQ(d.Point1Latitude, "-33.9");
  EXPECT_EQ(d.Point1Longitude, "-151.2");
  // With the three point 1 fields cleared, the record must equal a default one, so nothing else
  // was filled in.
  GreatCircleData rest = d;
  rest.Point1Name = rest.Point1Latitude = rest.Point1Longitude = "";
  EXPECT_EQ(rest, GreatCircleData{});
}

// Names come out in upper case and blank-filled to ten characters, and coordinates left unset
// become "0", which puts point 2 at JJ00AA.
TEST(GreatCircleTest, BearingAndGridCommandPreparesTheTexts) {
  GreatCircleData d;
  d.Point1Name = "pine hollw";
  d.Point1Latitude = "45.3";
  d.Point1Longitude = "90.7";
  d.Point2Name = "Tokyo";
  ComputeBearingAndGrid(d, 2);
  EXPECT_EQ(d.Point1Name, "PINE HOLLW");
  EXPECT_EQ(d.Point2Name, "TOKYO     ");
  EXPECT_EQ(d.Point2Latitude, "0");
  EXPECT_EQ(d.Point2Longitude, "0");
  EXPECT_EQ(d.Point1Latitude, "45.3");
  EXPECT_EQ(d.GridSquare, "JJ00AA");
  EXPECT_EQ(d.DistanceUnitText, "N Mi");

  GreatCircleData expected = Points("45.3", "90.7", "0", "0");
  ComputeDistanceBearing(expected, 2);
  EXPECT_EQ(d.Distance, expected.Distance);
  EXPECT_EQ(d.ShortPathBearing, expected.ShortPathBearing);

  GreatCircleData blank;
  blank.Point1Name = "";
  blank.Point2Name = "a1-b2";
  PrepareBearingAndGrid(blank);
  EXPECT_EQ(blank.Point1Name, std::string(10, ' '));
  EXPECT_EQ(blank.Point2Name, "A1-B2     ");
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// The centre of a locator lies in that locator, as the window reckons it.
TEST(GridSquareCentre, TheCentreOfALocatorLiesInIt) {
  // AA00aa and RR99xx are the two extreme corners of the locator system, and io91wm checks that
  // lower case is read too.
  for (const char* locator : {"FN31pr", "JO62qm", "QF56od", "AA00aa", "RR99xx", "io91wm"}) {
    double latitude = 0, west = 0;
    ASSERT_TRUE(GridSquareCentre(locator, latitude, west)) << locator;
    GreatCircleData data;
    data.Point2Latitude = std::to_string(latitude);
    data.Point2Longitude = std::to_string(west);
    ComputeGridSquare(data);
    EXPECT_EQ(data.GridSquare, UpperCased(locator)) << locator;
  }
  double latitude = 0, west = 0;
  EXPECT_TRUE(GridSquareCentre("FN31", latitude, west));
  // FN31 starts at 41 N 74 W and is 1 degree high and 2 wide, so its centre is 41.5 N 73 W.
  EXPECT_DOUBLE_EQ(latitude, 41.5);
  EXPECT_DOUBLE_EQ(west, 73);
  // Lengths other than four and six fail here, as do a first letter past R and a last letter past
  // X.
  for (const char* bad : {"", "F", "FN3", "SN31", "FN3a", "FN31py", "FN31pr1"})
    EXPECT_FALSE(GridSquareCentre(bad, latitude, west)) << bad;
}

}  // namespace
}  // namespace kelvo

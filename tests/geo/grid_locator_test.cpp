// The centre of a grid square, as the great-circle record takes point 2.
#include "geo/grid_locator.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Centres come back as text with one decimal, west positive. JO62qm has its centre at 52.52 N
// 13.375 E, hence "52.5" and "-13.4". Two letters alone name a field 10 by 20 degrees, so JJ gives
// 5.0 and -10.0.
TEST(GridSquareCentre, LocatorsOfEachLengthGiveTheirCentre) {
  struct Case {
    const char* grid;
    const char* latitude;
    const char* longitude;  // west positive
  } cases[] = {
      {"JO62qm", "52.5", "-13.4"},  {"jo62QM", "52.5", "-13.4"}, {"FN42", "42.5", "71.0"},
      {"AA00", "-89.5", "179.0"},   {"RR99", "89.5", "-179.0"},  {"JJ", "5.0", "-10.0"},
      {"FN31pr17", "41.7", "72.7"},
  };
  for (const Case& c : cases) {
    const auto p = GridSquareCentre(c.grid);
    ASSERT_TRUE(p.has_value()) << c.grid;
    EXPECT_EQ(p->latitude, c.latitude) << c.grid;
    EXPECT_EQ(p->longitude, c.longitude) << c.grid;
  }
}

// Refused are odd lengths, letters past R or X, and a letter where a digit belongs.
TEST(GridSquareCentre, TextsThatAreNoLocatorGiveNone) {
  for (const char* grid :
       {"", "J", "JO6", "JO62q", "SA00", "JS00", "JO6A", "JO62qy", "JO62qm1A", "JO62qm123"})
    EXPECT_FALSE(GridSquareCentre(grid).has_value()) << grid;
}

}  // namespace
}  // namespace kelvo

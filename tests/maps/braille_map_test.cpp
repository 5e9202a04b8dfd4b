// The screen map's dots: each place lands on the dot of its bearing and
// distance, in its cell's bit.
#include "maps/braille_map.h"

#include <gtest/gtest.h>

namespace kelvo::maps {
namespace {

TEST(BrailleMap, ContactsAndShoresAreDotsOfTheirCells) {
  AwardMap map;
  map.home = {0, 0};
  // Due north 60 degrees: 15.17 dots up from the centre (80, 46), dot
  // (80, 30.8), so cell (40, 7), its left column's third dot.
  map.contacts = {{"Northland", {60, 0}, false}};
  // Due north 45 degrees: dot (80, 34.6), cell (40, 8), left column, third
  // dot; due south 45 degrees: dot (80, 57.4), cell (40, 14), second dot.
  // A shore 10 to 20 degrees north joins its points: dots 43.5 to 40.9
  // down, so the whole left column of cell (40, 10) and nothing above.
  Coastlines coast;
  coast.lines = {{{45, 0}, {-45, 0}}, {{10, 0}, {20, 0}}};
  const BrailleMap braille = DrawBrailleMap(map, coast);
  EXPECT_EQ(braille.At(40, 7).dots, BrailleDot(0, 2));
  EXPECT_EQ(braille.At(40, 7).attr, MapStatusAttr(MapStatus::Worked));
  EXPECT_EQ(braille.At(40, 8).dots, BrailleDot(0, 2));
  EXPECT_EQ(braille.At(40, 8).attr, kShoreAttr);
  EXPECT_EQ(braille.At(40, 14).dots, BrailleDot(0, 1));
  EXPECT_EQ(braille.At(40, 11).dots, 0) << "points 45 degrees apart are not joined";
  EXPECT_EQ(braille.At(40, 10).dots, 0x47);
  EXPECT_EQ(braille.At(40, 9).dots, 0);
  // The dots as Unicode numbers them: 1 2 3 7 down the left, 4 5 6 8 down
  // the right.
  const std::uint8_t left[] = {0x01, 0x02, 0x04, 0x40}, right[] = {0x08, 0x10, 0x20, 0x80};
  for (int dy = 0; dy < 4; ++dy) {
    EXPECT_EQ(BrailleDot(0, dy), left[dy]);
    EXPECT_EQ(BrailleDot(1, dy), right[dy]);
  }
}

}  // namespace
}  // namespace kelvo::maps

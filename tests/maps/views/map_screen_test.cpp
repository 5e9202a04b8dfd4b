// The map screen drawn into the memory screen for a small world, and driven
// by keys: the marker along the bearings, the country's line, the box.
#include "maps/views/map_screen.h"

#include <gtest/gtest.h>

#include "tui/testing/test_session.h"

namespace kelvo::maps_views {
namespace {

constexpr int kCw = 2, kBand20 = 5;

// Home on the equator at Greenwich; north, east and west of it a country
// each, confirmed, worked and needed; no shores, so that only the rim and
// the countries are drawn.
struct SmallWorld {
  CountryList countries;
  LogSummary summary;
  NameLists names;
  maps::AwardMap map;
  maps::BrailleMap braille;
  SmallWorld() {
    BandTable bands;
    ModeTable modes;
    SetDefaultBands(bands);
    SetDefaultModes(modes);
    BuildBandNameList(bands, names);
    BuildModeNameList(modes, names);
    countries.AddCountry({"E", "E", "Eastland", "", "AF", "1", "1", "0", "-90"});
    countries.AddCountry({"N", "N", "Northland", "", "EU", "1", "1", "45", "0"});
    countries.AddCountry({"W", "W", "Westland", "", "SA", "1", "1", "0", "90"});
    CountPair& north = summary.FindOrAddCountryCounts("Northland", "EU").counts.At(kCw, kBand20);
    north.worked = north.confirmed = 1;
    summary.FindOrAddCountryCounts("Eastland", "AF").counts.At(kCw, kBand20).worked = 1;
    map = maps::BuildAwardMap(countries, summary, {0, 0}, "W1XYZ", 14, 7);
    braille = maps::DrawBrailleMap(map, {});
  }
};

Cell Braille(std::uint8_t dots, std::uint8_t attr) { return Cell{dots, attr, true}; }

TEST(MapScreen, TheSmallWorldIsDrawnInBrailleWithTheMarkerAndTheCountrysLine) {
  SmallWorld w;
  ASSERT_EQ(w.map.countries.size(), 3u);
  EXPECT_EQ(w.map.countries[0].name, "Northland");  // bearing 0, then 90, then 270
  EXPECT_EQ(w.map.countries[1].name, "Eastland");
  EXPECT_EQ(w.map.countries[2].name, "Westland");
  ScreenImage image;
  DrawMapScreen(image, w.braille, w.map, w.summary, w.names, 0, {});
  struct Expected {
    int x, y;
    Cell cell;
  };
  const Expected cells[] = {
      {40, 8,
       Cell{'X', MapColour(MapRole::Marker), false}},  // Northland, 45 degrees up, under the marker
      {51, 11, Braille(0xFF, 0x0A)},                   // Eastland, a quarter round: worked
      {28, 11, Braille(0xFF, 0x0C)},                   // Westland: needed
      {40, 0, Braille(0x09, maps::kRimAttr)},          // the rim's top: dots 1 and 4
      {40, 22, Braille(0xC0, maps::kRimAttr)},         // its bottom: dots 7 and 8
      {17, 11, Braille(0x47, maps::kRimAttr)},         // its left: the left column
      {45, 15, Cell{' ', MapColour(MapRole::Ground), false}},  // inside: nothing
      {2, 2, Cell{' ', MapColour(MapRole::Ground), false}},    // outside: nothing
  };
  for (const Expected& e : cells) {
    const Cell& got = image.At(e.x, e.y);
    EXPECT_EQ(got, e.cell) << e.x << "," << e.y << ": " << int(got.ch) << " attr " << int(got.attr)
                           << (got.braille ? " braille" : "");
  }
  // As the terminal gets it: U+2800 and the dots.
  EXPECT_NE(image.RowText(0).find("\u2809"), std::string::npos) << image.RowText(0);
  auto padded = [](std::string text) {
    text.resize(80, ' ');
    return text;
  };
  EXPECT_EQ(image.RowBytes(23), padded(" Northland  0\xf8  5,000 KM  Confirmed"));
  EXPECT_EQ(image.RowBytes(24),
            padded(" Esc Close  \x1b\x1a Next Country  Enter WKD/CFM  F2 Print  F3 PNG"));
  // Nothing but the rim and the three countries is drawn.
  int drawn = 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 80; ++x) drawn += image.At(x, y).ch != ' ';
  EXPECT_LT(drawn, 150);
}

TEST(MapScreen, TheKeysMoveTheMarkerAlongTheBearingsAndEnterShowsTheCountrysLine) {
  SmallWorld w;
  test::TestSession s;
  std::string printed;
  bool asked = true;
  s.Start([&] {
    asked = RunMapScreen({s.Screen(), s.Input(), w.map, w.braille, w.summary, w.names, 0,
                          [&](maps::PictureFormat f) {
                            printed += f == maps::PictureFormat::Pdf ? "pdf " : "png ";
                            return std::string("written");
                          },
                          " No shores: missing.nc"});
  });
  // Why the map has no shores, until the first key.
  EXPECT_EQ(s.Row(23).substr(0, 23), " No shores: missing.nc ");
  s.Press(KeyCode::Right);
  EXPECT_EQ(s.RowBytes(23).substr(0, 48), " Eastland  90\xf8  10,000 KM  Worked, not confirmed");
  EXPECT_EQ(s.RowBytes(11)[51], 'X');
  s.Press(KeyCode::Right);
  EXPECT_NE(s.Row(23).find("Westland  270"), std::string::npos) << s.Row(23);
  s.Press(KeyCode::Right);  // round to the first again
  EXPECT_NE(s.Row(23).find("Northland"), std::string::npos) << s.Row(23);
  s.Press(KeyCode::Left);
  s.Press(KeyCode::Left);
  EXPECT_NE(s.Row(23).find("Eastland"), std::string::npos) << s.Row(23);

  s.Press(KeyCode::Enter);
  // The award list's header and line: band 20 (the fifth) worked.
  const std::string header = s.RowBytes(10), line = s.RowBytes(11);
  EXPECT_EQ(header.substr(7, 7), "Country");
  EXPECT_EQ(line.substr(7, 8), "Eastland");
  EXPECT_EQ(header.substr(40, 3), " 20");
  EXPECT_EQ(line.substr(3 + 19 + 4 * 5, 1), "W");
  EXPECT_EQ(line.substr(3 + 19 + 4 * 4, 1), "-");
  s.Press(KeyCode::Tab);  // any key closes the box
  EXPECT_EQ(s.RowBytes(11)[7], ' ');

  s.Press(KeyCode::F2);
  EXPECT_EQ(s.Row(23).substr(0, 8), " written");
  s.Press(KeyCode::F3);
  EXPECT_EQ(printed, "pdf png ");
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace kelvo::maps_views

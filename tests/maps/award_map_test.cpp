// What the award map shows and how it is drawn: each country's status for
// the selection, the order by bearing, and the PDF read back (its texts
// with pdftotext, its colours with pdftoppm).
#include "maps/award_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geo/great_circle.h"
#include "maps/drawing.h"
#include "stats/selections.h"
#include "tests/print/print_fixture.h"
#include "tests/support/rendered_page.h"
#include "tests/support/temp_dir.h"

namespace kelvo::maps {
namespace {

// BuildAwardMap turns a fixture of four countries and three counted band and mode pairs into a map
// for one selection, and the tests check the fields of that map and the picture drawn from it. For
// the picture they ask MapProjection where a place should lie, render the PDF and compare the
// pixel there with the status colour. The constants are the band and mode numbers that counts and
// selections share.
constexpr int kSsb = 1, kCw = 2, kBand40 = 3, kBand20 = 5;

struct Fixture {
  CountryList countries;
  LogSummary summary;
  NameLists names;
  // The band and mode tables are needed just to fill names, so they stay local. Longitudes are
  // positive to the west: Japan, at 138 east, is -138.0.
  Fixture() {
    BandTable bands;
    ModeTable modes;
    SetDefaultBands(bands);
    SetDefaultModes(modes);
    BuildBandNameList(bands, names);
    BuildModeNameList(modes, names);
    countries.AddCountry({"DA", "DR", "Germany", "", "EU", "28", "14", "51.0", "-10.0"});
    countries.AddCountry({"JA", "JS", "Japan", "", "AS", "45", "25", "36.0", "-138.0"});
    countries.AddCountry({"VK", "VK", "Australia", "", "OC", "59", "30", "-25.0", "-135.0"});
    countries.AddCountry({"PY", "PY", "Brazil", "", "SA", "15", "11", "-10.0", "52.0"});
    // Australia and Brazil get no counts, so they are Needed in each selection. Japan is
    // unconfirmed on 20 CW and confirmed on 40 SSB, which lets a selection over all modes differ
    // from one over CW.
    Count("Germany", "EU", kCw, kBand20, true);
    Count("Japan", "AS", kCw, kBand20, false);
    Count("Japan", "AS", kSsb, kBand40, true);
  }
  void Count(const char* name, const char* continent, int mode, int band, bool confirmed) {
    CountPair& p = summary.FindOrAddCountryCounts(name, continent).counts.At(mode, band);
    p.worked = 1;
    p.confirmed = confirmed ? 1 : 0;
  }
  AwardMap Map(int band, int mode) {
    return BuildAwardMap(countries, summary, {41.7, 72.7}, "W1XYZ", band, mode);
  }
};

const MapCountry& Named(const AwardMap& map, const std::string& name) {
  for (const MapCountry& c : map.countries)
    if (c.name == name) return c;
  // ADD_FAILURE records the failure and lets the function go on, so something must be returned;
  // front() needs a map with at least one country.
  ADD_FAILURE() << name << " not on the map";
  return map.countries.front();
}

TEST(AwardMap, EachCountryHasItsStatusForTheSelection) {
  Fixture f;
  struct Case {
    int band, mode;
    MapStatus germany, japan, australia;
  };
  using S = MapStatus;
  // The fourth case leaves Japan at Worked, because its confirmation is in SSB and the selection
  // is CW; the fifth takes in both pairs and the better status wins.
  const Case cases[] = {
      {kBand20, kCw, S::Confirmed, S::Worked, S::Needed},
      {kBand20, kSsb, S::Needed, S::Needed, S::Needed},
      {kBand40, stats::kModeMix, S::Needed, S::Confirmed, S::Needed},
      {stats::kBandAll, kCw, S::Confirmed, S::Worked, S::Needed},
      {stats::kBandAll, stats::kModeMix, S::Confirmed, S::Confirmed, S::Needed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("band " + std::to_string(c.band) + " mode " + std::to_string(c.mode));
    const AwardMap map = f.Map(c.band, c.mode);
    ASSERT_EQ(map.countries.size(), 4u);
    EXPECT_EQ(Named(map, "Germany").status, c.germany);
    EXPECT_EQ(Named(map, "Japan").status, c.japan);
    EXPECT_EQ(Named(map, "Australia").status, c.australia);
    EXPECT_EQ(Named(map, "Brazil").status, S::Needed);
  }
}

TEST(AwardMap, CountriesComeInBearingOrderWithTheBearingWindowsFigures) {
  Fixture f;
  const AwardMap map = f.Map(stats::kBandAll, stats::kModeMix);
  for (std::size_t i = 1; i < map.countries.size(); ++i)
    EXPECT_LE(map.countries[i - 1].bearing, map.countries[i].bearing);
  const MapCountry& japan = Named(map, "Japan");
  GreatCircleData data;
  data.Point1Latitude = "41.7";
  data.Point1Longitude = "72.7";
  data.Point2Latitude = "36.0";
  data.Point2Longitude = "-138.0";
  ComputeDistanceBearing(data, 0);
  // The computed figures are whole numbers in text, so the map's are rounded first. DegreeLength
  // gets the same 0 as ComputeDistanceBearing, which keeps both distances in one unit.
  EXPECT_EQ(std::to_string(std::lround(japan.bearing)), data.ShortPathBearing);
  EXPECT_EQ(std::to_string(std::lround(japan.arcDegrees * DegreeLength(0))), data.Distance);
  // Germany and Japan are both confirmed here, so worked counts the confirmed ones too.
  EXPECT_EQ(map.worked, 2);
  EXPECT_EQ(map.confirmed, 2);
}

TEST(AwardMap, TheSelectionIsNamedAsTheLogbookNamesItsBandsAndModes) {
  Fixture f;
  EXPECT_EQ(BandSelection("20", f.names), kBand20);
  EXPECT_EQ(BandSelection("20m", f.names), kBand20);
  EXPECT_EQ(BandSelection("", f.names), stats::kBandAll);
  EXPECT_EQ(BandSelection("21", f.names), 0);
  EXPECT_EQ(ModeSelection("cw", f.names), kCw);
  EXPECT_EQ(ModeSelection("All", f.names), stats::kModeMix);
  EXPECT_EQ(ModeSelection("FT8", f.names), 0);
}

TEST(AwardMap, ThePdfHasTheTitleTheLegendAndEachDotInItsStatusColour) {
  Fixture f;
  test::TempDir dir;
  const std::string pdf = dir.File("map.pdf");
  // Germany is confirmed, Japan worked, Australia and Brazil needed: the 1, 1 and 2 of the legend.
  const AwardMap map = f.Map(kBand20, kCw);
  PictureOptions options;
  options.paper = print::kA4Paper;
  options.date = "2027-01-02";
  ASSERT_EQ(DrawAwardMapFile(map, {}, f.names, options, pdf), "");

  const std::string text = print::CommandOutput("pdftotext '" + pdf + "' -");
  for (const char* expected :
       {"Award Map of W1XYZ", "Band 20 - Mode CW - 2027-01-02", "Confirmed (1)",
        "Worked, not confirmed (1)", "Needed (2)", "5,000 km", "Antipode"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  EXPECT_NE(print::CommandOutput("pdfinfo '" + pdf + "'").find("(A4)"), std::string::npos);

  constexpr int kDpi = 144;
  const test::RenderedPage page = test::RenderPdfPage(pdf, 1, kDpi);
  ASSERT_FALSE(page.Empty());
  // Made from the same map and paper as the drawing; with another paper the computed points need
  // not match the picture.
  const AzimuthalProjection projection = MapProjection(map, options.paper);
  for (const char* name : {"Germany", "Japan", "Australia"}) {
    const MapCountry& c = Named(map, name);
    const PlanePoint p = projection.At(c.bearing, c.arcDegrees);
    // Page points are 1/72 inch, so at 144 dots to the inch a p.x of 100 lands on pixel 200.
    const int x = static_cast<int>(std::lround(p.x * kDpi / 72));
    const int y = static_cast<int>(std::lround(p.y * kDpi / 72));
    const std::uint8_t* pixel = page.At(x, y);
    // The low four bits of the attribute are the colour's number: Worked, 0x0A, gives 10.
    const Rgb want = PcColour(MapStatusAttr(c.status) & 15);
    EXPECT_NEAR(pixel[0], want.r, 8) << name;
    EXPECT_NEAR(pixel[1], want.g, 8) << name;
    EXPECT_NEAR(pixel[2], want.b, 8) << name;
  }
}

// A store that keeps the contacts' grid squares places them on the map:
// the source is asked for the map's selection and each contact it gives is
// a dot at its grid square.
TEST(AwardMap, ContactsPlacedByTheirGridSquareAreDrawnThere) {
  Fixture f;
  // Neither the band nor the mode asked for is 0, so a source that is not called fails the checks
  // below.
  int askedBand = 0, askedMode = 0;
  double latitude = 0, west = 0;
  ASSERT_TRUE(GridSquareCentre("QF56od", latitude, west));  // Sydney
  const AwardMap map = BuildAwardMap(
      f.countries, f.summary, {41.7, 72.7}, "W1XYZ", kBand20, kCw, [&](int band, int mode) {
        askedBand = band;
        askedMode = mode;
        // Unconfirmed, so drawn as Worked. Australia itself has no counts and is Needed, so the
        // colour expected below cannot come from its own dot.
        return std::vector<PlacedContact>{{"Australia", {latitude, west}, false}};
      });
  EXPECT_EQ(askedBand, kBand20);
  EXPECT_EQ(askedMode, kCw);
  ASSERT_EQ(map.contacts.size(), 1u);
  test::TempDir dir;
  const std::string pdf = dir.File("map.pdf");
  PictureOptions options;
  ASSERT_EQ(DrawAwardMapFile(map, {}, f.names, options, pdf), "");
  constexpr int kDpi = 288;
  const test::RenderedPage page = test::RenderPdfPage(pdf, 1, kDpi);
  ASSERT_FALSE(page.Empty());
  const PlanePoint p = MapProjection(map, options.paper).Project(map.contacts[0].place);
  const std::uint8_t* pixel = page.At(static_cast<int>(std::lround(p.x * kDpi / 72)),
                                      static_cast<int>(std::lround(p.y * kDpi / 72)));
  const Rgb worked = PcColour(MapStatusAttr(MapStatus::Worked) & 15);
  EXPECT_NEAR(pixel[0], worked.r, 8);
  EXPECT_NEAR(pixel[1], worked.g, 8);
  EXPECT_NEAR(pixel[2], worked.b, 8);
}

TEST(AwardMap, DistancesAndCountsShowTheirThousandsApart) {
  // Commas part groups of three digits from the right and the sign is no digit, so -999 has none.
  const std::pair<long long, const char*> cases[] = {
      {0, "0"},       {999, "999"},     {1000, "1,000"}, {20000, "20,000"}, {1234567, "1,234,567"},
      {-999, "-999"}, {-1000, "-1,000"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Thousands(n), text) << n;
}

TEST(AwardMap, TheStatusColoursAreThoseOfTheSpotsThatWouldBringTheCountry) {
  // Literal values matter here, because the pixel tests take their colour from MapStatusAttr
  // itself and would follow a change of it.
  EXPECT_EQ(MapStatusAttr(MapStatus::Needed), 0x0C);     // a new country: light red
  EXPECT_EQ(MapStatusAttr(MapStatus::Worked), 0x0A);     // not confirmed: light green
  EXPECT_EQ(MapStatusAttr(MapStatus::Confirmed), 0x07);  // nothing to gain: light grey
}

}  // namespace
}  // namespace kelvo::maps

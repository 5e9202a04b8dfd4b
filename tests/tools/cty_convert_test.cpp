/*
 * Follows cty.dat text all the way to country answers: ParseCtyDat turns it into entities,
 * ConvertCty turns those into rows, and a CountryList filled with the rows is asked for the
 * countries of sample calls. The parser is first tested alone, with readable and with broken text;
 * the helpers that fit names, zones and decimals to their widths come last. The tests share only
 * the constant fragment of cty_fixture.h, so their order does not matter, but an edit to that
 * fragment shifts the counts and indexes expected here.
 */
#include "tools/cty_convert.h"

#include <gtest/gtest.h>

#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "tests/tools/conversion_checks.h"
#include "tests/tools/cty_fixture.h"
#include "tools/cty_dat.h"

namespace kelvo {
namespace {

TEST(CtyDatTest, ReadsEntitiesPrefixesAndOverrides) {
  CtyFile file = ParseCtyDat(kCtyFragment);
  EXPECT_TRUE(file.problems.empty());
  ASSERT_EQ(file.entities.size(), 9u);
  const CtyEntity& usa = file.entities[0];
  EXPECT_EQ(usa.name, "United States of America");
  EXPECT_EQ(usa.longitude, "91.87");
  // In file order these are K, W, N, AA, K6, W6, =KH6XYZ and KG4, so index 4 has the zone
  // overrides, 6 the exact call and 7 the position override.
  ASSERT_EQ(usa.prefixes.size(), 8u);
  EXPECT_EQ(usa.prefixes[4].text, "K6");
  EXPECT_EQ(usa.prefixes[4].cqZone, "3");
  EXPECT_EQ(usa.prefixes[4].ituZone, "6");
  EXPECT_TRUE(usa.prefixes[6].exactCall);
  EXPECT_EQ(usa.prefixes[7].latitude, "19.9");
  EXPECT_EQ(usa.prefixes[7].longitude, "75.2");
  EXPECT_TRUE(file.entities[3].otherAwardList);
  // The fragment has "*IT9": the star becomes the flag and is no part of the prefix.
  EXPECT_EQ(file.entities[3].primaryPrefix, "IT9");
  EXPECT_FALSE(file.entities[4].otherAwardList);
}

TEST(CtyDatTest, ReportsWhatItCannotRead) {
  CtyFile file =
      ParseCtyDat("Broken line without fields\nQland: 1: 2: EU: 1: 2: 0: Q:\n  Q(3,QA;\n");
  // Neither the line without fields nor the unclosed "(3" stops the reading: the entity between
  // them is kept, with one of its two items.
  EXPECT_EQ(file.problems.size(), 2u);
  ASSERT_EQ(file.entities.size(), 1u);
  EXPECT_EQ(file.entities[0].prefixes.size(), 1u);
}

TEST(CtyConvertTest, EveryKeyFindsItsLongestPrefixAlone) {
  CtyConversion conv = ConvertCty(ParseCtyDat(kCtyFragment).entities);
  ExpectDisjointAndJoined(conv.rows);
  // KH6XYZ, W1HI, KH7ZA, 3Y0J, 4U1ITU, 4U0ITU and KH7ZK.
  EXPECT_EQ(conv.exactCallsSkipped, 7u);
  EXPECT_EQ(conv.otherAwardEntities, 1u);
  EXPECT_EQ(conv.entitiesFromPrimaryPrefix, std::vector<std::string>{"ITU HQ"});
  EXPECT_EQ(conv.entitiesWithoutRows, (std::vector<std::string>{"Bouvet", "Kure Reef"}));
  CountryList list;
  for (const auto& row : conv.rows) list.AddRow(row);
  EXPECT_EQ(list.Countries().size(), conv.countries);

  struct Case {
    const char* call;
    const char* expected;  // name/region/CQ/ITU, or "" for no country
  } cases[] = {
      {"K1ABC", "U.S.A.//05/08"},
      {"K", "U.S.A.//05/08"},  // a one-character key
      {"AA1", "U.S.A.//05/08"},
      {"K6ABC", "U.S.A./Call Area 6/03/06"},
      {"W6A", "U.S.A./Call Area 6/03/06"},
      {"KG4AB", "U.S.A./Call Area 4/05/08"},  // position override
      {"KH6ABC", "Hawaii//31/61"},
      {"KH6", "Hawaii//31/61"},     // a three-character call
      {"KH6XYZ", "Hawaii//31/61"},  // exact calls are not kept
      {"KH5ABC", "U.S.A.//05/08"},
      {"KH7Z", "Hawaii//31/61"},
      {"KH8A", "U.S.A.//05/08"},
      {"KL7AB", "Alaska//01/01"},
      {"KL", "Alaska//01/01"},
      {"KL1", "Alaska//01/01"},
      {"W1HI", "U.S.A.//05/08"},
      {"IT9ABC", "Italy//15/28"},  // the other list's entity gives way
      {"K/W1A", "U.S.A.//05/08"},  // key K3W1
      {"1A0KM", "Sov Mil Order Malta//15/28"},
      {"3Y0J", ""},
      {"4U1ITU", "ITU HQ//14/28"},  // the primary prefix 4U1I inside Italy's 4U
      {"4U1I", "ITU HQ//14/28"},
      {"4U1A", "Italy//15/28"},
      {"4U0ITU", "Italy//15/28"},  // an exact call outside the primary prefix
      {"KH7ZK", "Hawaii//31/61"},  // KH7Z would take Hawaii's KH7ZA
      {"Q1ABC", ""},
      {"A", ""},
  };
  CountryCandidates candidates;
  for (const auto& c : cases) {
    std::size_t n = FindCandidates(list, LookupKey(c.call), candidates);
    std::string got;
    if (n > 0) {
      const CountryEntry& e = candidates.slots[0];
      got = e.name + "/" + e.region + "/" + e.cqZone + "/" + e.ituZone;
    }
    // The count is checked as well as the name, so a second country for the key fails even when
    // the first slot is right.
    EXPECT_EQ(n, std::string(c.expected).empty() ? 0u : 1u) << c.call;
    EXPECT_EQ(got, c.expected) << c.call;
  }
  FindCandidates(list, "KG4A", candidates);
  EXPECT_EQ(candidates.slots[0].latitude, "19.9");
}

TEST(CtyConvertTest, FieldsAreFittedToTheirWidths) {
  // Decimals are dropped until the text fits. In five characters -179.97 would round to "-180.0",
  // which is six, so the point goes too.
  EXPECT_EQ(FitDecimal("-114.23", 6), "-114.2");
  EXPECT_EQ(FitDecimal("-54.42", 5), "-54.4");
  EXPECT_EQ(FitDecimal("-179.97", 5), "-180");
  EXPECT_EQ(FitDecimal("41.90", 5), "41.90");
  EXPECT_EQ(TwoDigitZone("5"), "05");
  EXPECT_EQ(TwoDigitZone("40"), "40");
  EXPECT_EQ(CountryNameFor("United States of America"), "U.S.A.");
  EXPECT_EQ(CountryNameFor("Palmyra & Jarvis Islands"), "Palmyra & Jarvis Is.");
  EXPECT_EQ(CountryNameFor("Dem. Rep. of the Congo"), "Dem. Rep. Congo");
  // Shortening words is not enough here, so the name is also cut, at 21 characters.
  EXPECT_EQ(CountryNameFor("A Made Up Republic of Long Names"), "A Made Up Rep. Long N");
}

}  // namespace
}  // namespace kelvo

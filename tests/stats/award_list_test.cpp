/*
 * Checks the award list built from the per-country counts, its paging, and the sorting of the
 * countries. Each test fills a LogSummary directly through the small helpers, with no logbook
 * behind it, then builds a list for one continent filter and one mode. A list line carries one
 * mark per band, while the totals count countries.
 */
#include "stats/award_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo::stats {
namespace {

constexpr int kCw = 1, kSsb = 2, kBand20 = 5, kBand40 = 3;

CountryCounts& Add(LogSummary& s, const char* name, const char* continent) {
  return s.FindOrAddCountryCounts(name, continent);
}

// Replaces the pair of counts rather than adding to it, so a second call for the same mode and
// band discards the first.
void Set(CountryCounts& c, int mode, int band, int worked, int confirmed) {
  c.counts.At(mode, band) = {static_cast<std::int16_t>(worked),
                             static_cast<std::int16_t>(confirmed)};
}

// Bands count from 1 but the marks are indexed from 0, so band 5 is read at index 4.
char Mark(const AwardLine& line, int band) {
  return line.marks[static_cast<std::size_t>(band - 1)];
}

// Two bands are worked but both totals stay at 1, because a country counts once however many bands
// it has.
TEST(AwardListTest, WorkedAndConfirmedOnDifferentBandsCountOnceEach) {
  LogSummary s;
  CountryCounts& c = Add(s, "Germany", "EU");
  Set(c, kSsb, kBand20, 1, 0);
  Set(c, kSsb, kBand40, 1, 1);
  const AwardList list = BuildAwardList(s, "DX", kSsb);
  ASSERT_EQ(list.lines.size(), 1u);
  EXPECT_EQ(Mark(list.lines[0], kBand20), 'W');
  EXPECT_EQ(Mark(list.lines[0], kBand40), 'C');
  EXPECT_EQ(Mark(list.lines[0], 1), '-');
  EXPECT_EQ(list.worked, 1);
  EXPECT_EQ(list.confirmed, 1);
}

// The confirmation sits in SSB, where worked is 0, and CW is worked only. Mixed mode must combine
// both, with C outranking W.
TEST(AwardListTest, MixShowsConfirmedWhenAnotherModeConfirmedTheBand) {
  LogSummary s;
  CountryCounts& c = Add(s, "Japan", "AS");
  Set(c, kCw, kBand20, 1, 0);
  Set(c, kSsb, kBand20, 0, 1);
  EXPECT_EQ(Mark(BuildAwardList(s, "DX", kModeMix).lines.at(0), kBand20), 'C');
  EXPECT_EQ(Mark(BuildAwardList(s, "DX", kCw).lines.at(0), kBand20), 'W');
}

TEST(AwardListTest, CountryWithoutContactInTheModeIsLeftOut) {
  LogSummary s;
  Set(Add(s, "Chile", "SA"), kCw, kBand20, 1, 0);
  Set(Add(s, "Peru", "SA"), kSsb, kBand20, 1, 1);
  const AwardList list = BuildAwardList(s, "DX", kSsb);
  ASSERT_EQ(list.lines.size(), 1u);
  EXPECT_EQ(list.lines[0].country, "Peru");
  EXPECT_EQ(list.worked, 1);
  EXPECT_EQ(list.confirmed, 1);
}

// The numbered names keep the six countries apart, since FindOrAddCountryCounts would otherwise
// return an existing node. Only the exact code "EU" passes the EU filter, not "E" or "eu".
TEST(AwardListTest, FilterTakesExactContinentCodesAndDxTakesEvery) {
  LogSummary s;
  const char* continents[] = {"EU", "AF", "", "E", "eu", "ZZ"};
  int i = 0;
  for (const char* code : continents)
    Set(Add(s, ("Country " + std::to_string(i++)).c_str(), code), kCw, 1, 1, 0);
  EXPECT_EQ(BuildAwardList(s, "DX", kModeMix).lines.size(), 6u);
  const AwardList europe = BuildAwardList(s, "EU", kModeMix);
  ASSERT_EQ(europe.lines.size(), 1u);
  EXPECT_EQ(europe.lines[0].country, "Country 0");
}

TEST(AwardListTest, LongNamesAreCutToFifteen) {
  LogSummary s;
  Set(Add(s, "Central African Republic", "AF"), kCw, 1, 1, 0);
  EXPECT_EQ(BuildAwardList(s, "AF", kModeMix).lines.at(0).country, "Central African");
}

// A page holds 12 lines. With 29 lines the third page would start at 25 and be partly empty, so it
// moves back to 29 - 12 + 1 = 18, and the next step wraps to 1.
TEST(AwardListTest, PagingMovesTheLastPageBackAndWraps) {
  struct Case {
    int lines;
    std::vector<int> firsts;  // the first line of each showing, from 1
  } cases[] = {
      {29, {1, 13, 18, 1}}, {24, {1, 13, 1}}, {5, {1, 1}}, {12, {1, 1}}, {13, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    int first = 1;
    for (std::size_t k = 1; k < c.firsts.size(); ++k) {
      first = NextAwardPage(first, c.lines);
      EXPECT_EQ(first, c.firsts[k]) << c.lines << " lines, step " << k;
    }
  }
}

// The worked counts 1 to 5 tag the names in the order they were added, so Spain must still carry 1
// after moving to fourth place.
TEST(AwardListTest, SortOrdersNamesWithTheirCountersAndTwiceChangesNothing) {
  LogSummary s;
  const char* names[] = {"Spain", "Austria", "Aus", "Zaire", "Brazil"};
  int worked = 1;
  for (const char* name : names) Set(Add(s, name, "EU"), kCw, 1, worked++, 0);
  SortCountryList(s);
  const std::vector<std::string> expected = {"Aus", "Austria", "Brazil", "Spain", "Zaire"};
  const std::vector<int> expectedWorked = {3, 2, 5, 1, 4};
  auto check = [&](const char* when) {
    // Inside the lambda a failed ASSERT leaves only the lambda, which is enough to keep the
    // indexing below within bounds.
    ASSERT_EQ(s.Countries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(s.Countries()[i].name, expected[i]) << when << " at " << i;
      EXPECT_EQ(s.Countries()[i].counts.At(kCw, 1).worked, expectedWorked[i])
          << when << " at " << i;
    }
  };
  check("first sort");
  SortCountryList(s);
  check("second sort");
  LogSummary empty;
  SortCountryList(empty);
  EXPECT_TRUE(empty.Countries().empty());
}

}  // namespace
}  // namespace kelvo::stats

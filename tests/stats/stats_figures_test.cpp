/*
 * Builds small log summaries by hand, runs the figure functions over them and compares the results
 * with known numbers. Each fixture returns a fresh LogSummary, so a test can change its copy
 * without touching another test. Counters are addressed by mode 1 to 6 and band 1 to 13; a
 * selection can also be mode 7 (Mix) or band 14 (All), which sum over the others. Zone, log
 * summary, totals and continent figures are checked in turn, including sums too large for 16 bits.
 */
#include "stats/stats_figures.h"

#include <gtest/gtest.h>

namespace kelvo::stats {
namespace {

// Replaces the pair instead of adding to it, so a second call for the same table, mode and band
// wins.
void Set(CountTable& t, int mode, int band, int worked, int confirmed) {
  t.At(mode, band) = {worked, confirmed};
}

// CQ zone 3 on three mode/band pairs, CQ zone 7 confirmed but not worked,
// ITU zone 90 once.
LogSummary ZoneFixture() {
  LogSummary s;
  Set(s.Zones().Cq(3), 1, 1, 1, 0);
  Set(s.Zones().Cq(3), 3, 5, 2, 1);
  Set(s.Zones().Cq(3), 6, 13, 4, 2);
  Set(s.Zones().Cq(7), 3, 5, 0, 1);
  Set(s.Zones().Itu(90), 2, 2, 5, 5);
  return s;
}

// With Mix and All on CQ, zone 3 gives 1 + 2 + 4 = 7 worked and 0 + 1 + 2 = 3 confirmed. Zone 7
// adds a confirmation but no contact, so the totals are 7 and 4, with one zone worked and two
// confirmed: the two zone counts are independent of each other.
TEST(ZoneFiguresTest, SumsTheCountersInsideTheSelection) {
  struct Case {
    const char* what;
    ZoneKind kind;
    int mode, band;
    int zone;
    std::uint16_t zoneWorked, zoneConfirmed;
    std::uint16_t totalWorked, totalConfirmed;
    std::uint8_t zonesWorked, zonesConfirmed;
  } cases[] = {
      {"Mix + All sums every counter", ZoneKind::Cq, 7, 14, 3, 7, 3, 7, 4, 1, 2},
      {"mode 3 band 5 reads one pair", ZoneKind::Cq, 3, 5, 3, 2, 1, 2, 2, 1, 2},
      {"CFM without WKD counts in zones CFM only", ZoneKind::Cq, 3, 5, 7, 0, 1, 2, 2, 1, 2},
      {"one mode over all bands", ZoneKind::Cq, 1, 14, 3, 1, 0, 1, 0, 1, 0},
      {"all modes on one band", ZoneKind::Cq, 7, 13, 3, 4, 2, 4, 2, 1, 1},
      {"nothing inside the selection", ZoneKind::Cq, 2, 5, 3, 0, 0, 0, 0, 0, 0},
      {"ITU reaches zone 90", ZoneKind::Itu, 7, 14, 90, 5, 5, 5, 5, 1, 1},
  };
  // One const summary serves the whole table, so no case can depend on what an earlier one did to
  // it.
  const LogSummary summary = ZoneFixture();
  for (const Case& c : cases) {
    ZoneFigures f = ComputeZoneFigures(summary, c.kind, c.mode, c.band);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.Worked(c.zone), c.zoneWorked);
    EXPECT_EQ(f.Confirmed(c.zone), c.zoneConfirmed);
    EXPECT_EQ(f.totalWorked, c.totalWorked);
    EXPECT_EQ(f.totalConfirmed, c.totalConfirmed);
    EXPECT_EQ(f.zonesWorked, c.zonesWorked);
    EXPECT_EQ(f.zonesConfirmed, c.zonesConfirmed);
  }
}

// The total is 3 * 30000 + 70000 = 160000. Zone 4 is the sharper check: cut to 16 bits, 70000
// would read 4464 and 65536 would read 0, which would also drop the zone from the confirmed count.
TEST(ZoneFiguresTest, CountsAndTotalsBeyondSixteenBitsDoNotWrap) {
  LogSummary s;
  for (int z = 1; z <= 3; ++z) Set(s.Zones().Itu(z), 1, 1, 30000, 0);
  Set(s.Zones().Itu(4), 2, 1, 70000, 65536);
  ZoneFigures f = ComputeZoneFigures(s, ZoneKind::Itu, 7, 14);
  EXPECT_EQ(f.Worked(1), 30000);
  EXPECT_EQ(f.Worked(4), 70000);
  EXPECT_EQ(f.Confirmed(4), 65536);
  EXPECT_EQ(f.totalWorked, 160000);
  EXPECT_EQ(f.zonesWorked, 4);
  EXPECT_EQ(f.zonesConfirmed, 1);
}

// Kenya (AF) and Germany (EU) on 20 m, a country without a continent code
// and one whose code is in lower case.
LogSummary CountryFixture() {
  LogSummary s;
  // Both Kenya pairs are set before another country is added, so the fixture does not rely on this
  // reference outliving an insertion.
  CountTable& kenya = s.FindOrAddCountryCounts("Kenya", "AF").counts;
  Set(kenya, 1, 5, 2, 1);
  Set(kenya, 3, 5, 1, 0);
  Set(s.FindOrAddCountryCounts("Germany", "EU").counts, 2, 5, 1, 1);
  Set(s.FindOrAddCountryCounts("Atlantis", "").counts, 1, 5, 3, 0);
  Set(s.FindOrAddCountryCounts("Lowland", "eu").counts, 1, 7, 0, 2);
  // Zone counters are kept apart from the country counters, so they are set separately and need
  // not add up to the countries' contacts.
  Set(s.Zones().Cq(5), 1, 5, 1, 0);
  Set(s.Zones().Cq(14), 2, 5, 1, 1);
  Set(s.Zones().Itu(90), 1, 5, 1, 1);
  return s;
}

// Under Mix, band 5 has 2 + 1 + 1 + 3 = 7 contacts from three countries. Atlantis raises the
// country count to 3, but with no continent code it leaves the continents at 2. Lowland on band 7
// is confirmed without being worked, so it shows in the confirmed columns alone, and its
// lower-case code gives no continent.
TEST(LogSummaryFiguresTest, CountsPerBand) {
  struct Case {
    const char* what;
    int mode, band;
    LogSummaryLine expected;  // countries, CQ, ITU, continents (WKD, CFM), contacts
  } cases[] = {
      {"Mix on 20 m: a country without a continent adds to countries only",
       7,
       5,
       {3, 2, 2, 1, 1, 1, 2, 2, 7, 2}},
      {"mode 1 on 20 m", 1, 5, {2, 1, 1, 0, 1, 1, 1, 1, 5, 1}},
      {"mode 3 on 20 m", 3, 5, {1, 0, 0, 0, 0, 0, 1, 0, 1, 0}},
      {"confirmed only, unknown continent code", 7, 7, {0, 1, 0, 0, 0, 0, 0, 0, 0, 2}},
      {"a band with no contacts", 7, 1, {}},
  };
  const LogSummary summary = CountryFixture();
  for (const Case& c : cases) {
    // The result covers the thirteen bands for one mode; the band is picked from it afterwards.
    LogSummaryFigures f = ComputeLogSummaryFigures(summary, c.mode);
    const LogSummaryLine& l = f.Band(c.band);
    const LogSummaryLine& e = c.expected;
    SCOPED_TRACE(c.what);
    EXPECT_EQ(l.countriesWorked, e.countriesWorked);
    EXPECT_EQ(l.countriesConfirmed, e.countriesConfirmed);
    EXPECT_EQ(l.cqWorked, e.cqWorked);
    EXPECT_EQ(l.cqConfirmed, e.cqConfirmed);
    EXPECT_EQ(l.ituWorked, e.ituWorked);
    EXPECT_EQ(l.ituConfirmed, e.ituConfirmed);
    EXPECT_EQ(l.continentsWorked, e.continentsWorked);
    EXPECT_EQ(l.continentsConfirmed, e.continentsConfirmed);
    EXPECT_EQ(l.contactsWorked, e.contactsWorked);
    EXPECT_EQ(l.contactsConfirmed, e.contactsConfirmed);
  }
}

TEST(LogSummaryFiguresTest, TotalsAddTheThirteenBands) {
  // The two pairs set below are empty in the fixture, so nothing is overwritten and its own 7
  // worked contacts stay in the total. The 4 confirmed are Kenya 1, Germany 1 and Lowland 2.
  LogSummary s = CountryFixture();
  Set(s.CountsOf(0), 1, 13, 60000, 0);  // bands beyond the 16-bit limit
  Set(s.CountsOf(1), 2, 12, 70000, 0);
  LogSummaryFigures f = ComputeLogSummaryFigures(s, 7);
  EXPECT_EQ(f.Band(12).contactsWorked, 70000);
  EXPECT_EQ(f.totalWorked, 7 + 60000 + 70000);
  EXPECT_EQ(f.totalConfirmed, 4);
}

TEST(LogSummaryFiguresTest, EmptySummaryGivesZeros) {
  // The summary is a temporary that is gone after this statement, so the figures must hold their
  // own numbers.
  LogSummaryFigures f = ComputeLogSummaryFigures(LogSummary(), 7);
  for (int b = 1; b <= 13; ++b) EXPECT_EQ(f.Band(b).countriesWorked + f.Band(b).cqWorked, 0) << b;
  EXPECT_EQ(f.totalWorked, 0);
}

}  // namespace
}  // namespace kelvo::stats

namespace kelvo::stats {
namespace {

// Three countries with counters spread over modes and bands.
LogSummary TotalsFixture() {
  LogSummary s;
  int n = 0;
  for (const char* name : {"Kenya", "Germany", "Japan"}) {
    CountTable& t = s.FindOrAddCountryCounts(name, "").counts;
    // About a fifth of the pairs are filled, and n shifts the pattern for each country. For Kenya
    // (n = 0), mode 1 and band 1 give 7 + 3 + 0 = 10, which divides by 5, so the pair becomes 2
    // worked and 1 confirmed.
    for (int m = 1; m <= 6; ++m)
      for (int b = 1; b <= 13; ++b)
        if ((m * 7 + b * 3 + n) % 5 == 0) Set(t, m, b, m + b + n, (m + n) % 3);
    ++n;
  }
  return s;
}

// Checks the summed selections against the single ones instead of fixed numbers, so the fixture
// can change without new expected values.
TEST(TotalsFiguresTest, MixAndAllAreTheSumsOfTheSingleSelections) {
  const LogSummary s = TotalsFixture();
  const TotalsFigures mix = ComputeBandTotals(s, kModeMix);
  for (int b = 1; b <= 13; ++b) {
    int worked = 0, confirmed = 0;
    for (int m = 1; m <= 6; ++m) {
      worked += ComputeBandTotals(s, m).Worked(b);
      confirmed += ComputeBandTotals(s, m).Confirmed(b);
    }
    EXPECT_EQ(mix.Worked(b), worked) << "band " << b;
    EXPECT_EQ(mix.Confirmed(b), confirmed) << "band " << b;
  }
  const TotalsFigures all = ComputeModeTotals(s, kBandAll);
  for (int m = 1; m <= 6; ++m) {
    int worked = 0, confirmed = 0;
    for (int b = 1; b <= 13; ++b) {
      worked += ComputeModeTotals(s, b).Worked(m);
      confirmed += ComputeModeTotals(s, b).Confirmed(m);
    }
    EXPECT_EQ(all.Worked(m), worked) << "mode " << m;
    EXPECT_EQ(all.Confirmed(m), confirmed) << "mode " << m;
  }
  // Without this the comparisons would also pass if every figure were zero.
  EXPECT_GT(all.totalWorked, 0);
  // Mix by band and All by mode cover the same counters, so their grand totals must agree.
  EXPECT_EQ(all.totalWorked, mix.totalWorked);
  EXPECT_EQ(all.totalConfirmed, mix.totalConfirmed);
}

// Mode 3 on band 5 is Kenya 2 + Japan 4 = 6. The band view adds Japan's 8 on band 6 for a total of
// 14, while the mode view adds Kenya's 9 in mode 4 for 15. Looking up a name again must reach the
// same entry, or the second Set would land elsewhere.
TEST(TotalsFiguresTest, OneModeOnOneBandReadsOnePairPerCountry) {
  LogSummary s;
  Set(s.FindOrAddCountryCounts("Kenya", "AF").counts, 3, 5, 2, 1);
  Set(s.FindOrAddCountryCounts("Kenya", "AF").counts, 4, 5, 9, 9);
  Set(s.FindOrAddCountryCounts("Japan", "AS").counts, 3, 5, 4, 0);
  Set(s.FindOrAddCountryCounts("Japan", "AS").counts, 3, 6, 8, 8);
  const TotalsFigures bands = ComputeBandTotals(s, 3);
  EXPECT_EQ(bands.Worked(5), 6);
  EXPECT_EQ(bands.Confirmed(5), 1);
  EXPECT_EQ(bands.totalWorked, 14);
  const TotalsFigures modes = ComputeModeTotals(s, 5);
  EXPECT_EQ(modes.Worked(3), 6);
  EXPECT_EQ(modes.Worked(4), 9);
  EXPECT_EQ(modes.totalWorked, 15);
  EXPECT_EQ(modes.totalConfirmed, 10);
}

}  // namespace
}  // namespace kelvo::stats

namespace kelvo::stats {
namespace {

// The totals cover the whole mode, not just the band looked at: EU on band 7 shows zeros while its
// totals are still 1 and 1 from Germany on 20 m.
TEST(ContinentFiguresTest, CountsOnlyTheContinentsOwnCountries) {
  // CountryFixture: Kenya (AF) on 20 m in modes 1 and 3, Germany (EU) on
  // 20 m, Atlantis with no code on 20 m and Lowland ("eu") on band 7.
  const LogSummary s = CountryFixture();
  struct Case {
    const char* what;
    int continent, mode, band;
    ContinentBand expected;  // countries WKD, CFM, contacts WKD, CFM
    std::uint32_t totalWorked, totalConfirmed;
  } cases[] = {
      {"two modes on 20 m count once under Mix", 1, kModeMix, 5, {1, 1, 3, 1}, 3, 1},
      {"one of the two modes", 1, 3, 5, {1, 0, 1, 0}, 1, 0},
      {"EU leaves out the lower-case code", 4, kModeMix, 7, {0, 0, 0, 0}, 1, 1},
      {"EU on 20 m is Germany alone", 4, kModeMix, 5, {1, 1, 1, 1}, 1, 1},
      {"a continent with no countries", 6, kModeMix, 5, {0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ContinentFigures f = ComputeContinentFigures(s, c.continent, c.mode);
    const ContinentBand& l = f.Band(c.band);
    EXPECT_EQ(l.countriesWorked, c.expected.countriesWorked);
    EXPECT_EQ(l.countriesConfirmed, c.expected.countriesConfirmed);
    EXPECT_EQ(l.contactsWorked, c.expected.contactsWorked);
    EXPECT_EQ(l.contactsConfirmed, c.expected.contactsConfirmed);
    EXPECT_EQ(f.totalWorked, c.totalWorked);
    EXPECT_EQ(f.totalConfirmed, c.totalConfirmed);
  }
  // The lower-case and the empty code show in none of the seven.
  std::uint32_t worked = 0, confirmed = 0;
  for (int c = 1; c <= 7; ++c) {
    worked += ComputeContinentFigures(s, c, kModeMix).totalWorked;
    confirmed += ComputeContinentFigures(s, c, kModeMix).totalConfirmed;
  }
  // Kenya's 3 and Germany's 1. Atlantis would make it 7, and Lowland would raise the confirmed sum
  // from 2 to 4.
  EXPECT_EQ(worked, 4u);
  EXPECT_EQ(confirmed, 2u);
}

}  // namespace
}  // namespace kelvo::stats

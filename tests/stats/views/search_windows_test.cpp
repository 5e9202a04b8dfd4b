/*
 * Drives the continent, country statistics and stations list commands through simulated keys and
 * clicks, and compares the windows with expected text. Each command runs inside a callback given
 * to TestSession, while the test body sends input and reads the screen. The first two read a
 * summary filled by hand; the stations list reads a real logbook that its fixture opens in a
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "stats/views/search_commands.h"
#include "stats/views/stats_commands.h"
#include "tests/support/temp_dir.h"
#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::stats_views {
namespace {

using test::TestSession;

constexpr int kDesktopTop = 1;  // desktop row d is screen row d + 1

// Left and column are added, so left 6, row 9 and column 1 read screen row 10 from column 7.
std::string WindowText(TestSession& s, int left, int row, int column, std::size_t length) {
  std::string text =
      s.RowBytes(kDesktopTop + row).substr(static_cast<std::size_t>(left + column), length);
  // The bar is byte 0xB3. Where char is signed it would be negative and never equal 0xB3, hence
  // the cast to unsigned char.
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) == 0xB3) ch = '|';
  return text;
}

NameLists DefaultNames() {
  BandTable bands;
  ModeTable modes;
  NameLists names;
  // The tables must be filled before the name lists are built from them.
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  BuildBandNameList(bands, names);
  BuildModeNameList(modes, names);
  return names;
}

void Set(CountTable& t, int mode, int band, int worked, int confirmed) {
  // Counts pass through 16 bits here, so values given to this helper have to stay within 32767.
  t.At(mode, band) = {static_cast<std::int16_t>(worked), static_cast<std::int16_t>(confirmed)};
}

// Kenya has 2 contacts in mode 1 and 1 in mode 3 on 20 m, so Mix shows one country and 3 contacts.
// Stepping on from Mix gives SSB with the 2 alone. Germany's 9 and 9 would show at once if another
// continent leaked in.
TEST(ContinentWindowTest, ShowsTheContinentsBandsAndStepsTheMode) {
  TestSession s;
  LogSummary summary;
  const NameLists names = DefaultNames();
  CountTable& kenya = summary.FindOrAddCountryCounts("Kenya", "AF").counts;
  Set(kenya, 1, 5, 2, 1);
  Set(kenya, 3, 5, 1, 0);
  Set(summary.FindOrAddCountryCounts("Germany", "EU").counts, 1, 5, 9, 9);
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    ContinentSummaryCommand(StatsContext{app, summary, names});
  });
  ASSERT_TRUE(s.Shows("Continent Summary"));
  s.Press(KeyCode::Enter);  // Mix
  ASSERT_TRUE(s.Shows("Continent Select"));
  s.Press(KeyCode::Enter);  // AF
  ASSERT_TRUE(s.Shows("Continent AF -- Mode Mix"));
  constexpr int kLeft = 6;
  EXPECT_EQ(WindowText(s, kLeft, 3, 1, 49), "     Band  |  WKD  |  CFM  |   WKD   |   CFM    |");
  EXPECT_EQ(WindowText(s, kLeft, 9, 1, 49), "      20   |    1  |    1  |       3 |        1 |");
  EXPECT_EQ(WindowText(s, kLeft, 19, 1, 47), "    Total                          3          1");
  // Column 12 is where the header has its first bar, so the rule in row 4 must carry the crossing
  // character there.
  EXPECT_EQ(static_cast<unsigned char>(WindowText(s, kLeft, 4, 12, 1)[0]), 0xD8);
  s.Press(AltKey('n'));
  ASSERT_TRUE(s.Shows("Continent AF -- Mode SSB"));
  EXPECT_EQ(WindowText(s, kLeft, 9, 1, 49), "      20   |    1  |    1  |       2 |        1 |");
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
}

// Counts how often the search has to ask the user. The comma operator raises the counter first and
// then returns the fixed answer; the test expects the counter to stay at 0.
struct NoChoice : CountryChooser {
  int asked = 0;
  std::size_t ChooseCountry(const CountryCandidates&) override { return ++asked, 1; }
  bool AddCountry(const std::string&, CountryEntry&) override { return ++asked, false; }
};

TEST(CountryStatsWindowTest, ShowsWkdTogglesToCfmAndEscapeReturnsToTheSearch) {
  TestSession s;
  LogSummary summary;
  const NameLists names = DefaultNames();
  CountryList countries;
  CountryEntry usa;
  usa.prefixFrom = "K00";
  usa.prefixTo = "KZZ";
  usa.name = "United States";
  usa.continent = "NA";
  countries.AddCountry(usa);
  // The name has to match the country list entry, since it links the prefix found to its counters.
  Set(summary.FindOrAddCountryCounts("United States", "NA").counts, 2, 5, 12, 4);
  CountryLookupState lookup;
  NoChoice chooser;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    CountryStatisticsCommand(CountrySearchContext{app, summary, names, countries, lookup, chooser});
  });
  ASSERT_TRUE(s.Shows("Country Search"));
  // The lower-case letter must still find the prefix range K00 to KZZ.
  s.Type("k");
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("Country Statistics for United States -- WKD"));
  constexpr int kLeft = 5;
  EXPECT_EQ(WindowText(s, kLeft, 2, 1, 66),
            "  Band       SSB        CW      RTTY       PCK        AM        FM");
  EXPECT_EQ(WindowText(s, kLeft, 8, 1, 26), "    20         0        12");
  // Click takes screen coordinates, so the desktop offset is added by hand: column 60, row 19.
  s.Click(kLeft + 55, kDesktopTop + 18);  // the toggle button
  ASSERT_TRUE(s.Shows("Country Statistics for United States -- CFM"));
  EXPECT_EQ(WindowText(s, kLeft, 8, 1, 26), "    20         0         4");
  s.Click(kLeft + 55, kDesktopTop + 18);
  ASSERT_TRUE(s.Shows("-- WKD"));
  s.Press(KeyCode::Esc);
  ASSERT_TRUE(s.Shows("Country Search"));
  EXPECT_FALSE(s.Finished());
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
  EXPECT_EQ(chooser.asked, 0);
  // Showing a country that is already in the summary must not add another entry.
  EXPECT_EQ(summary.Countries().size(), 1u);
}

class StationsListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultBands(bands_);
    SetDefaultModes(modes_);
    log_.SetLogPath(dir_, "TEST.KLV");
    // A fatal failure in SetUp keeps the test body from running against a log that did not open.
    ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
  }
  void TearDown() override { log_.CloseLogBook(); }
  // The write is deferred, so a test calls SyncLogBook once after its last Store. A failed
  // assertion here leaves just this helper, not the test that called it.
  void Store(const std::string& call, bool qsl) {
    EntryForm f;
    f.call = call;
    f.mode = std::string("CW");
    f.freq = std::string("14.025");
    f.time = std::string("1234");
    f.date = std::string("070494");
    f.qslSent = std::string("N");
    f.qslReceived = std::string(qsl ? "Y" : "N");
    ASSERT_TRUE(log_.StoreQso(f, log_.NextRecordNo(), SyncMode::Deferred));
  }

  // Must stay above dir_, whose initializer reads it; members are initialized in the order of
  // declaration.
  test::TempDir temp_;
  const std::string dir_ = temp_.Path();
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
  LogBookFile log_;
};

// A page holds 24 stations in two halves of twelve, rows 4 to 15, running down the left half
// first: record 12 ends it and 13 starts the right one. The remaining six fill rows 4 to 9 of the
// second page.
TEST_F(StationsListTest, TwentyFourThenSixThenBackToTheSearch) {
  Store("DL1ABCDEFGHI", true);  // 12 characters: nine of them shown
  for (int n = 2; n <= 30; ++n) Store("DL" + std::to_string(n), false);
  ASSERT_TRUE(log_.SyncLogBook());
  TestSession s;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    StationsListCommand(app, log_);
  });
  ASSERT_TRUE(s.Shows("Country Search"));
  s.Type("dl");
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("Stations List for DL"));
  constexpr int kLeft = 2;
  EXPECT_EQ(WindowText(s, kLeft, 2, 1, 74),
            "  Rec No  CFM  Call      Freq       |    Rec No  CFM  Call      Freq      ");
  EXPECT_EQ(WindowText(s, kLeft, 4, 1, 74),
            "  1        Y   DL1ABCDEF 14.025     |    13           DL13      14.025    ");
  EXPECT_EQ(WindowText(s, kLeft, 15, 1, 74),
            "  12           DL12      14.025     |    24           DL24      14.025    ");
  s.Press(AltKey('s'));
  ASSERT_TRUE(s.Shows("Stations List for DL"));
  // Used rows keep the bar even when the right half is blank; from row 10 on the bar is gone too.
  EXPECT_EQ(WindowText(s, kLeft, 4, 1, 74),
            "  25           DL25      14.025     |                                     ");
  EXPECT_EQ(WindowText(s, kLeft, 9, 1, 37), "  30           DL30      14.025     |");
  EXPECT_EQ(WindowText(s, kLeft, 10, 1, 74), std::string(74, ' '));
  s.Press(AltKey('s'));  // nothing left to examine: back to the entry
  ASSERT_TRUE(s.Shows("Country Search"));
  EXPECT_FALSE(s.Shows("Stations List"));

  // No stored call matches now, so a warning appears instead of an empty list, and Enter leads
  // back to the search.
  s.Type("W");
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("Call Not Found"));
  s.Press(KeyCode::Enter);
  ASSERT_TRUE(s.Shows("Country Search"));
  s.Press(KeyCode::Esc);
  EXPECT_TRUE(s.Finished());
}

}  // namespace
}  // namespace kelvo::stats_views

/*
 * Checks how counts of earlier contacts become the marks and "new" flags shown for the contact
 * being entered. A test puts worked and confirmed counts into a LogSummary, takes mode and band
 * from a CheckState, and then compares the cells and flags that a recount derives. The remaining
 * tests cover the text rows built from such flags, the default signal reports and the decision to
 * look up a prefix again.
 */
#include "entry/status_logic.h"

#include <gtest/gtest.h>

#include "entry/entry_rules.h"
#include "lists/country_lookup.h"

namespace kelvo {
namespace {

// CW on 20 m, all checks passed.
CheckState CwOn20() {
  CheckState c;
  c.CallValid = c.ModeValid = c.FreqValid = c.DateValid = c.TimeValid = true;
  // Mode and band are row numbers in the default tables; the counts below are indexed in the same
  // order, At(mode, band).
  c.CurrentMode = 2;
  c.CurrentBand = 5;
  return c;
}

TEST(BandStatusTest, ConfirmedWinsOverWorkedAndTheFlagsFollow) {
  LogSummary summary;
  // Entries are {worked, confirmed}, so {2, 1} means two contacts, one of them confirmed.
  CountTable& t = summary.FindOrAddCountryCounts("Wland", "NA").counts;
  t.At(2, 3) = {1, 0};  // 40 m CW worked
  t.At(2, 5) = {2, 1};  // 20 m CW confirmed
  t.At(1, 7) = {1, 0};  // 15 m SSB: another mode
  BandStatus status;
  status.SetCountry(summary, "Wland", "NA");
  NewFlags flags;
  status.Recount(summary, CwOn20(), flags);
  EXPECT_EQ(status.Cell(3), 'W');
  EXPECT_EQ(status.Cell(5), 'C') << "confirmed on the band of this contact";
  EXPECT_EQ(status.Cell(7), '_') << "only the current mode is shown";
  EXPECT_FALSE(flags.NewCountryAll);
  EXPECT_FALSE(flags.NewCountryHere);
}

TEST(BandStatusTest, UnworkedCountryAddsAZeroNodeWithoutSelectingIt) {
  LogSummary summary;
  summary.FindOrAddCountryCounts("Wland", "NA");
  BandStatus status;
  // Adds Qland with zero counts as a second entry, while the summary's current index stays on
  // Wland. The recount must therefore use the country set here.
  status.SetCountry(summary, "Qland", "EU");
  ASSERT_EQ(summary.Countries().size(), 2u);
  EXPECT_EQ(summary.Countries()[1].name, "Qland");
  EXPECT_EQ(summary.CurrentIndex(), 0u) << "the current country counts stays";
  NewFlags flags;
  status.Recount(summary, CwOn20(), flags);
  EXPECT_TRUE(flags.NewCountryAll);
  EXPECT_TRUE(flags.NewCountryHere);
  EXPECT_EQ(status.Cell(5), 'N');
}

TEST(ZoneGridTest, CountryWithoutCqZoneMarksNothingAndIsAlwaysNew) {
  LogSummary summary;
  // Zone 14 has contacts on this very mode and band, so a mark would appear if the missing zone
  // were mistaken for a real one.
  summary.Zones().Cq(14).At(2, 5) = {3, 0};
  CountryEntry country = ResetCurrentCountry();  // zones "**"
  ZoneGrid grid;
  grid.Recount(summary, CwOn20(), country);
  for (int z = 1; z <= 40; ++z) EXPECT_EQ(grid.Cell(z), '_') << z;
  // The recount also changes the country passed in, from "**" to "NA", so UpdateZoneFlags below
  // sees the new text.
  EXPECT_EQ(country.cqZone, "NA");
  NewFlags flags;
  UpdateZoneFlags(summary, CwOn20(), country, flags);
  EXPECT_TRUE(flags.NewCqZoneAll && flags.NewCqZoneHere && flags.NewItuZoneAll &&
              flags.NewItuZoneHere);
}

TEST(ZoneGridTest, ZoneFlagsOnThisBandAndOverall) {
  LogSummary summary;
  summary.Zones().Cq(14).At(1, 3) = {1, 0};   // SSB 40 m only
  summary.Zones().Itu(28).At(2, 5) = {1, 1};  // CW 20 m
  CountryEntry country = ResetCurrentCountry();
  country.cqZone = "14";
  country.ituZone = "28";
  NewFlags flags;
  UpdateZoneFlags(summary, CwOn20(), country, flags);
  // Zone 14 was worked on another mode and band, so it is new here but not overall; zone 28 was
  // worked on exactly this pair and is neither.
  EXPECT_FALSE(flags.NewCqZoneAll);
  EXPECT_TRUE(flags.NewCqZoneHere);
  EXPECT_FALSE(flags.NewItuZoneAll);
  EXPECT_FALSE(flags.NewItuZoneHere);
}

TEST(PaneTextTest, CounterDeletedAndWorkedBeforeRows) {
  EXPECT_EQ(CounterText(251, 251), "QSO# ~251~ of 251 ");
  // The lowest bit decides: 255 has it set, while 254 has the other seven. Without it the same
  // seven cells are filled with byte 0xCD.
  EXPECT_EQ(DeletedText(255), "Deleted");
  EXPECT_EQ(DeletedText(254), std::string(7, '\xCD'));
  NameLists lists;
  CheckState invalid;
  NewFlags flags;
  flags.NewCountryAll = flags.NewItuZoneHere = true;
  auto rows = WorkedBeforeRows(flags, invalid, true, lists, 77);
  // The overall flag goes to the first row and the flag for this band to the second. Both rows are
  // 77 wide: 31 + 46, and 62 + 12 + 3.
  EXPECT_EQ(rows[0], "AllBand/Mode:       New Country" + std::string(77 - 31, ' '));
  EXPECT_EQ(rows[1], std::string(62, ' ') + "New Zone ITU" + std::string(3, ' '));
}

TEST(EntryRulesTest, DefaultReportsByMode) {
  struct Case {
    std::string mode, his, my, wantHis, wantMy;
  };
  // A standard report is adapted to the mode, 59 to 599 for CW and back for SSB or FM, and an
  // empty one is filled in for SSB. Others such as 57 or 449 stay, and an unknown mode changes
  // nothing.
  for (const Case& c : {Case{"CW", "59", "57", "599", "57"}, Case{"SSB", "599", "", "59", "59"},
                        Case{"FM", "449", "599", "449", "59"}, Case{"XYZ", "", "59", "", "59"}}) {
    EntryForm f;
    f.mode = c.mode;
    f.hisRst = c.his;
    f.myRst = c.my;
    ApplyDefaultReports(f);
    EXPECT_EQ(f.hisRst, c.wantHis) << c.mode << " " << c.his;
    EXPECT_EQ(f.myRst, c.wantMy) << c.mode << " " << c.my;
  }
}

TEST(EntryRulesTest, PrefixLookupOnNewContactOrChangedFirstFourCharacters) {
  // Number 5 with 5 as the next free one is a new contact, which needs the lookup even though the
  // call is unchanged. Number 4 already exists, so there the first four characters decide.
  EXPECT_TRUE(NeedsPrefixLookup("W1AW", "W1AW", 5, 5));
  EXPECT_FALSE(NeedsPrefixLookup("W1AWX", "W1AW", 4, 5));
  EXPECT_TRUE(NeedsPrefixLookup("W1AX", "W1AW", 4, 5));
}

}  // namespace
}  // namespace kelvo

/*
 * Runs the dialog's save, edit, delete and undelete sequences on a real logbook and checks the
 * counts they leave in the summary. A contact counts in three places, its country and its two
 * zones, under one mode and band; a received QSL raises the confirmed count too. The last test
 * compares counts kept step by step with those rebuilt from the log.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/summary/summary_fixture.h"

namespace kelvo {
namespace {

using namespace test;

class SummaryUpdateTest : public SummaryFixture {
 protected:
  // The count pair of a contact's three places: country, CQ zone, ITU zone.
  void ExpectEverywhere(const std::string& country, int cq, int itu, int mode, int band,
                        CountPair expected) {
    SCOPED_TRACE(country + " mode " + std::to_string(mode) + " band " + std::to_string(band));
    // CountryAt gives a zero pair for a country without a node, so expecting {0, 0} does not prove
    // that the node exists.
    EXPECT_EQ(CountryAt(country, mode, band), expected);
    EXPECT_EQ(summary.Zones().Cq(cq).At(mode, band), expected);
    EXPECT_EQ(summary.Zones().Itu(itu).At(mode, band), expected);
  }
};

TEST_F(SummaryUpdateTest, SavingCountsEachContactAndTheStoredContactCarriesItsCountry) {
  SaveNew(Form("DL1ABC", "SSB", "14.200"));
  SaveNew(Form("DL1ABC", "SSB", "14.250", "Y"));
  ExpectEverywhere("Fredonia", 14, 28, kSsb, k20m, {2, 1});

  // The form given to SaveNew had no country or zones; they came from the lookup before the
  // contact was stored.
  EntryForm stored;
  ASSERT_TRUE(log.ReadQso(stored, 2));
  EXPECT_EQ(stored.country, "Fredonia");
  EXPECT_EQ(stored.cqZone, "14");
  EXPECT_EQ(stored.ituZone, "28");
}

TEST_F(SummaryUpdateTest, EditingTheBandMovesTheCount) {
  const auto n = SaveNew(Form("DL1ABC", "CW", "14.020"));
  // The new counts are added before the old record's are taken away, so 40 m goes from 0 to 1 and
  // 20 m from 1 to 0.
  SaveEdited(n, [](EntryForm& f) { f.freq = "7.010"; });
  ExpectEverywhere("Fredonia", 14, 28, kCw, k20m, {0, 0});
  ExpectEverywhere("Fredonia", 14, 28, kCw, k40m, {1, 0});
}

TEST_F(SummaryUpdateTest, DeletingAConfirmedContactLowersBothCountsAndUndeletingRaisesThem) {
  const auto n = SaveNew(Form("Q1ABC", "SSB", "14.200", "Y"));
  ExpectEverywhere("Ruritania", 24, 44, kSsb, k20m, {1, 1});
  Delete(n);
  ExpectEverywhere("Ruritania", 24, 44, kSsb, k20m, {0, 0});
  Undelete(n);
  ExpectEverywhere("Ruritania", 24, 44, kSsb, k20m, {1, 1});
}

TEST_F(SummaryUpdateTest, DeletingUncountsTheZonesStoredInTheContact) {
  const auto n = SaveNew(Form("DL1ABC", "SSB", "14.200"));
  // The country list changed its zones since the contact was counted.
  countries = CountryList{};
  // Same prefixes and name, but other zones. Uncounting by the list would leave 14 and 28 at 1 and
  // push 15 and 29 to -1.
  countries.AddRow(CountryRow("DA00", "DRZZ", "Fredonia", "EU", "15", "29"));
  lookup.Reset();
  Delete(n);
  ExpectEverywhere("Fredonia", 14, 28, kSsb, k20m, {0, 0});
  EXPECT_EQ(summary.Zones().Cq(15).At(kSsb, k20m), (CountPair{0, 0}));
  EXPECT_EQ(summary.Zones().Itu(29).At(kSsb, k20m), (CountPair{0, 0}));
}

TEST_F(SummaryUpdateTest, UncountingWhatWasNeverCountedGoesNegative) {
  // Stored directly, without AddContactCounts, so the log holds a contact that the summary has
  // never seen. Deleting it takes both counts from 0 to -1, with no stop at zero.
  ASSERT_TRUE(log.StoreQso(
      [this] {
        EntryForm f = Form("DL1ABC", "SSB", "14.200", "Y");
        f.country = "Fredonia";
        f.cqZone = "14";
        f.ituZone = "28";
        return f;
      }(),
      1));
  Delete(1);
  ExpectEverywhere("Fredonia", 14, 28, kSsb, k20m, {-1, -1});
}

TEST_F(SummaryUpdateTest, CountsAfterEverySequenceEqualARebuild) {
  const auto a = SaveNew(Form("DL1ABC", "SSB", "14.200", "Y"));
  const auto b = SaveNew(Form("Q1XYZ", "CW", "7.010"));
  chooser.slot = 2;  // QH6 matches Ruritania and Tiny Isle
  const auto c = SaveNew(Form("QH6ABC", "RTTY", "21.080", "Y"));
  SaveNew(Form("DL2XX", "FM", "144.500"));
  SaveEdited(b, [](EntryForm& f) {
    f.call = "DJ5QQ";
    f.qslReceived = "Y";
  });
  SaveEdited(a, [](EntryForm& f) {
    f.mode = "CW";
    f.freq = "3.550";
    f.qslReceived = "N";
  });
  Delete(c);
  Undelete(c);
  Delete(a);
  // Saving and undeleting c both look up its call, yet the whole sequence may ask only once.
  ASSERT_EQ(chooser.chooseCalls, 1);

  LogSummary updated;
  // ctx refers to the summary member itself, so the step-by-step counts have to be moved out
  // before the rebuild.
  std::swap(updated, summary);  // the rebuild replaces ctx.summary
  RecordedProgress progress;
  SummarySaveResult saved;
  ASSERT_EQ(RebuildSummary(log, paths, ctx, progress, saved), RebuildResult::Rebuilt);
  EXPECT_EQ(chooser.chooseCalls, 1) << "stored names and zones must be found without asking";

  // Names are gathered from both sides because the node lists may differ: Ruritania lost its only
  // contact when b was edited. A missing node compares as an all-zero table.
  std::set<std::string> names;
  for (const auto& node : updated.Countries()) names.insert(node.name);
  for (const auto& node : summary.Countries()) names.insert(node.name);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto counts = [&name](const LogSummary& s) {
      std::size_t i = s.FindCountryNode(name);
      return i == LogSummary::kNone ? CountTable{} : s.Countries()[i].counts;
    };
    EXPECT_EQ(counts(updated), counts(summary));
  }
  EXPECT_EQ(updated.Zones(), summary.Zones());
  EXPECT_EQ(summary.Zones().Itu(61).At(3, 7), (CountPair{1, 1}));  // Tiny Isle, undeleted
}

}  // namespace
}  // namespace kelvo

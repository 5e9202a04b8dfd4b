#include <gtest/gtest.h>

#include <optional>

#include "platform/files.h"
#include "tests/summary/summary_bytes.h"
#include "tests/summary/summary_fixture.h"
#include "tests/support/disk_full.h"
#include "tests/support/immutable_file.h"

namespace kelvo {
namespace {

using namespace test;

struct RebuildSummaryTest : SummaryFixture {
  // Stores a contact as it already stands in the logbook, without counting.
  void StoreAs(const std::string& call, const std::string& mode, const std::string& freq,
               const std::string& country, const std::string& cq, const std::string& itu,
               const std::string& qsl = "N", std::uint8_t flags = 0) {
    EntryForm f = Form(call, mode, freq, qsl);
    f.country = country;
    f.cqZone = cq;
    f.ituZone = itu;
    f.recFlags = flags;
    ASSERT_TRUE(log.StoreQso(f, log.NextRecordNo()));
  }

  void Rebuild() {
    SummarySaveResult saved;
    EXPECT_EQ(RebuildSummary(log, paths, ctx, progress, saved), RebuildResult::Rebuilt);
  }

  RecordedProgress progress;
};

TEST_F(RebuildSummaryTest, SmallLogbookGivesTheseExactFiles) {
  StoreAs("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28", "Y");
  StoreAs("QH6ABC", "CW", "7.010", "Tiny Isle", "31", "61");
  StoreAs("Q1XY", "SSB", "14.2", "Ruritania", "24", "44");
  StoreAs("DL1ABC", "SSB", "14.300", "Fredonia", "14", "28");
  Rebuild();
  EXPECT_EQ(chooser.chooseCalls, 0);
  EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{-4, 1, 1, 2, 3, 4}));
  // Both files hold the new statistics as soon as the rebuild ends.

  SummaryBytes csu = CountryRecord("Fredonia", "EU", kSsb, k20m, 2, 1);
  AppendBytes(csu, CountryRecord("Tiny Isle", "OC", kCw, k40m, 1, 0));
  AppendBytes(csu, CountryRecord("Ruritania", "AS", kSsb, k20m, 1, 0));
  EXPECT_EQ(ReadWholeFile(paths.countries).value_or(SummaryBytes{}), csu);

  SummaryBytes zsu(40560, 0);
  PutCqPair(zsu, 14, kSsb, k20m, 2, 1);
  PutCqPair(zsu, 31, kCw, k40m, 1, 0);
  PutCqPair(zsu, 24, kSsb, k20m, 1, 0);
  PutItuPair(zsu, 28, kSsb, k20m, 2, 1);
  PutItuPair(zsu, 61, kCw, k40m, 1, 0);
  PutItuPair(zsu, 44, kSsb, k20m, 1, 0);
  EXPECT_EQ(ReadWholeFile(paths.zones).value_or(SummaryBytes{}), zsu);
}

TEST_F(RebuildSummaryTest, CallInNoRangeEscapedCountsAsUnknownCountryInNoZone) {
  StoreAs("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28");
  StoreAs("ZZ9ZZ", "SSB", "14.200", "", "00", "00");
  Rebuild();
  EXPECT_EQ(chooser.addKeys, (std::vector<std::string>{"ZZ9Z"}));
  EXPECT_EQ(CountryAt("UnKnown Country", kSsb, k20m), (CountPair{1, 0}));
  int cqWorked = 0, ituWorked = 0;
  for (int z = 1; z <= kCqZones; ++z) cqWorked += summary.Zones().Cq(z).At(kSsb, k20m).worked;
  for (int z = 1; z <= kItuZones; ++z) ituWorked += summary.Zones().Itu(z).At(kSsb, k20m).worked;
  EXPECT_EQ(cqWorked, 1);  // Fredonia's contact only
  EXPECT_EQ(ituWorked, 1);
}

TEST_F(RebuildSummaryTest, StoredCountryNotInTheListFallsBackToThePrefixLookup) {
  StoreAs("QH6ABC", "SSB", "14.200", "Tiny Isle", "31", "61");  // chosen among two
  // Same first four characters as the call before: the prefix lookup is
  // skipped and the country of the contact before stays, unasked.
  StoreAs("QH6ABD", "SSB", "14.200", "", "00", "00");
  // Zones the list does not hold for this name: looked up by prefix.
  StoreAs("Q1ABC", "SSB", "14.200", "Fredonia", "15", "29");
  StoreAs("DL2XYZ", "CW", "7.010", "Fredonia", "14", "28");
  Rebuild();
  EXPECT_EQ(CountryAt("Tiny Isle", kSsb, k20m), (CountPair{2, 0}));
  EXPECT_EQ(summary.Zones().Cq(31).At(kSsb, k20m), (CountPair{2, 0}));
  EXPECT_EQ(CountryAt("Ruritania", kSsb, k20m), (CountPair{1, 0}));
  EXPECT_EQ(CountryAt("Fredonia", kCw, k40m), (CountPair{1, 0}));
  EXPECT_EQ(summary.Zones().Cq(24).At(kSsb, k20m), (CountPair{1, 0}));
  EXPECT_EQ(summary.Zones().Cq(15).At(kSsb, k20m), (CountPair{0, 0}));
  EXPECT_EQ(chooser.chooseCalls, 0);
  EXPECT_TRUE(chooser.addKeys.empty());
  // The lookup state is that of the last contact, as after its lookup.
  EXPECT_EQ(lookup.current.name, "Fredonia");
  EXPECT_EQ(lookup.lastKey, "DL2XYZ");
  EXPECT_TRUE(lookup.found);
  EXPECT_EQ(checks.CurrentBand, k40m);
}

TEST_F(RebuildSummaryTest, AfterRebuildAndSaveOneRecordPerCountryWithALiveContact) {
  // Old statistics with countries that no longer have live contacts.
  summary.FindOrAddCountryCounts("Gone Land", "AF").counts.At(1, 1) = {9, 9};
  summary.FindOrAddCountryCounts("Fredonia", "EU");
  summary.FindOrAddCountryCounts("Tiny Isle", "OC");
  ASSERT_TRUE(SaveSummary(summary, paths).saved);
  LoadSummary(summary, paths);

  StoreAs("Q1ABC", "CW", "7.010", "Ruritania", "24", "44");
  StoreAs("QH6ABC", "SSB", "14.200", "Tiny Isle", "31", "61", "N", kDeletedBit);
  StoreAs("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28");
  StoreAs("DL1ABC", "XYZ", "14.200", "Fredonia", "14", "28");          // mode error: counts nowhere
  StoreAs("Q2ABC", "CW", "7.010", "Ruritania", "24", "44", "Y", 254);  // other flag bits: live
  Rebuild();
  ASSERT_TRUE(SaveSummary(summary, paths).saved);

  auto csu = ReadWholeFile(paths.countries).value_or(SummaryBytes{});
  ASSERT_EQ(csu.size(), 2u * kCountryCountsSize);
  LoadSummary(summary, paths);
  EXPECT_EQ(summary.Countries()[0].name, "Ruritania");
  EXPECT_EQ(summary.Countries()[1].name, "Fredonia");
  EXPECT_EQ(CountryAt("Ruritania", kCw, k40m), (CountPair{2, 1}));
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), (CountPair{1, 0}));
  EXPECT_EQ(summary.Zones().Cq(31).At(kSsb, k20m), (CountPair{0, 0}));
}

TEST_F(RebuildSummaryTest, EmptyLogbookGivesEmptyTables) {
  summary.FindOrAddCountryCounts("Fredonia", "EU").counts.At(1, 1) = {1, 0};
  summary.Zones().Cq(14).At(1, 1) = {1, 0};
  Rebuild();
  EXPECT_TRUE(summary.Countries().empty());
  EXPECT_EQ(summary.Zones(), ZoneCounts{});
  EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{0, 1}));
}

// Esc on the progress window: the rebuild stops, and the old statistics
// stay as they were, in memory and on the disk.
TEST_F(RebuildSummaryTest, StoppedRebuildLeavesTheOldStatisticsAsTheyWere) {
  class StoppingProgress : public RecordedProgress {
   public:
    bool StopRequested() override { return true; }
  } stopping;
  StoreAs("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28");
  StoreAs("Q1XY", "SSB", "14.2", "Ruritania", "24", "44");
  summary.FindOrAddCountryCounts("Gone Land", "AF").counts.At(1, 1) = {9, 9};
  ASSERT_TRUE(WriteSummary(summary, paths).saved);
  const auto csu = ReadWholeFile(paths.countries);
  const auto zsu = ReadWholeFile(paths.zones);
  const std::vector<CountryCounts> before = summary.Countries();

  SummarySaveResult saved;
  EXPECT_EQ(RebuildSummary(log, paths, ctx, stopping, saved), RebuildResult::Stopped);
  EXPECT_EQ(summary.Countries(), before);
  EXPECT_EQ(summary.Zones(), ZoneCounts{});
  EXPECT_EQ(ReadWholeFile(paths.countries), csu);
  EXPECT_EQ(ReadWholeFile(paths.zones), zsu);
}

// A rebuild whose files cannot be written (a full disk, an unwritable
// folder) keeps the new tables in memory, names the file that failed and
// leaves both files as they were.
TEST_F(RebuildSummaryTest, RebuildThatCannotBeSavedNamesTheFileAndLeavesBoth) {
  StoreAs("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28");
  summary.FindOrAddCountryCounts("Gone Land", "AF");
  ASSERT_TRUE(WriteSummary(summary, paths).saved);
  const SummaryFileBytes before = ReadSummaryFiles(paths);
  for (bool fullDisk : {true, false}) {
    SCOPED_TRACE(fullDisk ? "full disk" : "unwritable folder");
    LoadSummary(summary, paths);
    SummarySaveResult saved;
    RebuildResult result;
    {
      std::optional<test::DiskFull> full;
      std::optional<test::UnwritableFolder> folder;
      if (fullDisk)
        full.emplace(1000);
      else
        folder.emplace(dir.Path());
      if (folder && !folder->Made()) GTEST_SKIP() << "no unwritable folder here";
      result = RebuildSummary(log, paths, ctx, progress, saved);
    }
    EXPECT_EQ(result, RebuildResult::NotSaved);
    EXPECT_EQ(saved.failedPath, fullDisk ? paths.zones : paths.countries);
    EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), (CountPair{1, 0}));
    EXPECT_EQ(summary.FindCountryNode("Gone Land"), LogSummary::kNone);
    const SummaryFileBytes after = ReadSummaryFiles(paths);
    EXPECT_EQ(after.countries, before.countries);
    EXPECT_EQ(after.zones, before.zones);
  }
}

}  // namespace
}  // namespace kelvo

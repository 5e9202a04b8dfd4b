/*
 * Checks the country and zone statistics files in both directions: byte images laid out by hand
 * are loaded and compared with the summary, and a summary filled in memory is written and compared
 * byte for byte. A country file is a run of 341-byte records, so its length gives the number of
 * countries, while a saved zone file is one block of 40560 bytes. The tests share a fixture whose
 * paths lie in a temporary directory. SaveSummary empties the summary once both files are written,
 * whereas WriteSummary leaves it as it was, so the tests that look at the counts afterwards use
 * the latter.
 */
#include "summary/summary_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/files.h"
#include "summary/statistics_stamp.h"
#include "tests/summary/summary_bytes.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::CountryRecord;
using test::PutCqPair;
constexpr auto Append = test::AppendBytes;

// The stream is closed on return, so the bytes are in the file before the test loads it.
// Truncating makes the file exactly as long as the given bytes, which the tests of short files
// rely on.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A read that gives no value counts as an empty file, so a comparison with expected bytes then
// fails as an ordinary mismatch.
Bytes ReadBytes(const std::string& path) { return ReadWholeFile(path).value_or(Bytes{}); }

// The tests read and drive the fixture's state directly.
struct SummaryFilesTest : ::testing::Test {
  test::TempDir dir;
  // Built from dir, so dir must stay declared before it.
  SummaryPaths paths{dir.File("LOG.CSU"), dir.File("LOG.ZSU")};
  LogSummary summary;
};

TEST_F(SummaryFilesTest, MissingFilesGiveEmptyListAndZeroZones) {
  // Old contents in both parts of the summary show that loading clears them even when there is no
  // file to read.
  summary.FindOrAddCountryCounts("Stale", "EU");
  summary.Zones().Cq(3).At(1, 1).worked = 7;
  LoadSummary(summary, paths);
  EXPECT_TRUE(summary.Countries().empty());
  EXPECT_EQ(summary.Zones(), ZoneCounts{});
  EXPECT_EQ(summary.CurrentCountryCounts(), nullptr);
}

TEST_F(SummaryFilesTest, CountryFileWithShortTailLoadsItsWholeRecords) {
  Bytes csu = CountryRecord("Alpha", "EU", 2, 5, 3, 1);
  // Mode 6, band 13 is the last pair of the table, at 25 + 5 * 52 + 12 * 4 = 333, right before the
  // link bytes at 337. The -2 is stored as FE FF and must come back with its sign.
  Append(csu, CountryRecord("Beta", "AS", 6, 13, -2, 0));
  Append(csu, Bytes(200, 0x41));  // a third record cut short
  WriteBytes(paths.countries, csu);
  LoadSummary(summary, paths);
  ASSERT_EQ(summary.Countries().size(), 2u);
  EXPECT_EQ(summary.Countries()[0].name, "Alpha");
  EXPECT_EQ(summary.Countries()[0].continent, "EU");
  EXPECT_EQ(summary.Countries()[0].counts.At(2, 5), (CountPair{3, 1}));
  EXPECT_EQ(summary.Countries()[1].counts.At(6, 13), (CountPair{-2, 0}));
  // The cut record must leave nothing behind in the end node, which the next new country takes.
  EXPECT_TRUE(summary.EndNode().name.empty());
}

TEST_F(SummaryFilesTest, LengthBytesBeyondTheirFieldsReadWholeFieldsOnly) {
  Bytes csu(341, 0x42);  // every byte 'B': lengths 66 for both strings
  WriteBytes(paths.countries, csu);
  LoadSummary(summary, paths);
  ASSERT_EQ(summary.Countries().size(), 1u);
  // The length byte claims 66 characters, but the name field holds 21 (bytes 1 to 21) and the
  // continent field 2 (bytes 23 and 24). Reading further would run into the counts.
  EXPECT_EQ(summary.Countries()[0].name, std::string(21, 'B'));
  EXPECT_EQ(summary.Countries()[0].continent, "BB");
  EXPECT_EQ(summary.Countries()[0].counts.At(1, 1), (CountPair{0x4242, 0x4242}));
}

TEST_F(SummaryFilesTest, ShortZoneFileLoadsZerosWhereItEnds) {
  // The CQ zones fill 40 * 312 = 12480 bytes, and 6 more reach into ITU zone 1: pair (1, 1) whole,
  // then the worked half of pair (1, 2). Its confirmed half lies past the end and reads as zero.
  Bytes zsu(12480 + 6, 0);
  zsu[0] = 5;          // CQ 1, mode 1, band 1, worked
  zsu[12480 + 2] = 9;  // ITU 1, mode 1, band 1, confirmed
  zsu[12480 + 4] = 4;  // ITU 1, mode 1, band 2: only the low byte of worked is present
  WriteBytes(paths.zones, zsu);
  // Set beforehand in the last ITU pair, far past the end of the file, so a loader that merely
  // stopped reading there would leave the 1 standing.
  summary.Zones().Itu(90).At(6, 13).worked = 1;
  LoadSummary(summary, paths);
  EXPECT_EQ(summary.Zones().Cq(1).At(1, 1), (CountPair{5, 0}));
  EXPECT_EQ(summary.Zones().Itu(1).At(1, 1), (CountPair{0, 9}));
  EXPECT_EQ(summary.Zones().Itu(1).At(1, 2), (CountPair{4, 0}));
  EXPECT_EQ(summary.Zones().Itu(90).At(6, 13), (CountPair{0, 0}));
}

TEST_F(SummaryFilesTest, DuplicateNamesInFileLastOneWins) {
  Bytes csu = CountryRecord("Alpha", "EU", 1, 1, 1, 0);
  Append(csu, CountryRecord("Beta", "AS", 1, 1, 2, 0));
  Append(csu, CountryRecord("Alpha", "EU", 1, 1, 3, 0));
  WriteBytes(paths.countries, csu);
  LoadSummary(summary, paths);
  ASSERT_EQ(summary.Countries().size(), 3u);
  EXPECT_EQ(summary.FindOrAddCountryCounts("Alpha", "").counts.At(1, 1).worked, 3);
  EXPECT_EQ(summary.CurrentIndex(), 2u);
  // After the contents move (a sort), the search follows the new last node.
  summary.SwapCountries(0, 2);
  // By worked count the list goes from 1, 2, 3 to 3, 2, 1 and then to 3, 1, 2. The last Alpha is
  // now at index 1 with the count 1, so a remembered index 2 would give Beta.
  summary.SwapCountries(1, 2);
  EXPECT_EQ(summary.FindOrAddCountryCounts("Alpha", "").counts.At(1, 1).worked, 1);
  EXPECT_EQ(summary.CurrentIndex(), 1u);
  EXPECT_EQ(summary.Countries().size(), 3u);
}

TEST_F(SummaryFilesTest, NewCountryTakesEndNodeWithCutNameAndIsFoundAgain) {
  // The name is cut to 21 characters and the continent to 2.
  summary.FindOrAddCountryCounts("Federal Republic of Somewhere", "EUR");
  ASSERT_EQ(summary.Countries().size(), 1u);
  EXPECT_EQ(summary.Countries()[0].name, "Federal Republic of S");
  EXPECT_EQ(summary.Countries()[0].continent, "EU");
  // The search must cut the name in the same way before comparing, or the long name would never
  // match its stored form and each call would add another node.
  summary.FindOrAddCountryCounts("Federal Republic of Somewhere", "AS");
  EXPECT_EQ(summary.Countries().size(), 1u);
  EXPECT_EQ(summary.Countries()[0].continent, "EU");  // the continent is never compared
  EXPECT_TRUE(summary.EndNode().name.empty());
}

TEST_F(SummaryFilesTest, SaveWritesExactBytesReplacingLongerFilesAndEmptiesSummary) {
  // Both old files are longer than the new ones (1722 bytes against 682, and 50000 against 40560),
  // so any 0xEE left at the end shows up in the comparison.
  WriteBytes(paths.countries, Bytes(341 * 5 + 17, 0xEE));
  WriteBytes(paths.zones, Bytes(50000, 0xEE));
  summary.FindOrAddCountryCounts("Alpha", "EU").counts.At(2, 5) = {3, 1};
  summary.FindOrAddCountryCounts("Beta", "AS").counts.At(6, 13) = {-1, 300};
  summary.Zones().Cq(40).At(1, 2) = {1, 2};
  summary.Zones().Itu(1).At(6, 13) = {-3, 4};
  ASSERT_TRUE(SaveSummary(summary, paths).saved);

  Bytes csu = CountryRecord("Alpha", "EU", 2, 5, 3, 1);
  Append(csu, CountryRecord("Beta", "AS", 6, 13, -1, 300));
  EXPECT_EQ(ReadBytes(paths.countries), csu);

  Bytes zsu(40560, 0);
  // CQ zone 40 starts at 39 * 312 = 12168. Band 2 of mode 1 adds 4, and the confirmed half lies 2
  // bytes after the worked one.
  zsu[39 * 312 + 4] = 1;
  zsu[39 * 312 + 6] = 2;
  // ITU zone 1, mode 6, band 13 lies at 12480 + 260 + 48 = 12788. The worked count -3 is 0xFFFD,
  // low byte first.
  const std::size_t itu1 = 12480 + 5 * 52 + 12 * 4;
  zsu[itu1] = 0xFD;
  zsu[itu1 + 1] = 0xFF;
  zsu[itu1 + 2] = 4;
  EXPECT_EQ(ReadBytes(paths.zones), zsu);

  EXPECT_TRUE(summary.Countries().empty());
  EXPECT_EQ(summary.Zones(), ZoneCounts{});
}

TEST_F(SummaryFilesTest, SaveIntoMissingDirectoryFailsNamingTheFile) {
  SummaryPaths nowhere{dir.File("no/such/LOG.CSU"), dir.File("no/such/LOG.ZSU")};
  summary.FindOrAddCountryCounts("Alpha", "EU");
  const SummarySaveResult result = SaveSummary(summary, nowhere);
  EXPECT_FALSE(result.saved);
  // Neither file can be made here, and the result names the country file.
  EXPECT_EQ(result.failedPath, nowhere.countries);
}

TEST_F(SummaryFilesTest, CountsBeyondTheSixteenBitFieldsAreSavedAtItsEnds) {
  // Each half is limited by itself: 70000 becomes 32767 and -40000 becomes -32768, while 32767 and
  // 32766 fit and stay unchanged.
  summary.FindOrAddCountryCounts("Alpha", "EU").counts.At(2, 5) = {70000, 32767};
  summary.Zones().Cq(1).At(1, 1) = {-40000, 32766};
  ASSERT_TRUE(WriteSummary(summary, paths).saved);
  EXPECT_EQ(ReadBytes(paths.countries), CountryRecord("Alpha", "EU", 2, 5, 32767, 32767));
  Bytes zsu(40560, 0);
  PutCqPair(zsu, 1, 1, 1, -32768, 32766);
  EXPECT_EQ(ReadBytes(paths.zones), zsu);
  // The summary stays as it was, counts in full.
  EXPECT_EQ(summary.Countries()[0].counts.At(2, 5), (CountPair{70000, 32767}));
}

// The hash the stamp takes of the files, worked out as they are made, is
// the one StatisticsFilesHash gives of them, with and without full figures.
TEST_F(SummaryFilesTest, FilesHashMadeWithTheFilesIsTheStampsHash) {
  summary.FindOrAddCountryCounts("Alpha", "EU").counts.At(2, 5) = {7, 3};
  summary.FindOrAddCountryCounts("Beta", "AF").counts.At(1, 1) = {2, 0};
  summary.Zones().Itu(28).At(2, 5) = {9, 3};
  // The order matters: the count set in the second pass stays in the summary, so the pass without
  // full figures must come first.
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full figures" : "cells only");
    // 40000 is above 32767, so the cells cannot hold it and the full figures are no longer empty.
    if (full) summary.Zones().Cq(14).At(1, 1) = {40000, 1};
    std::uint64_t hash = 0;
    const SummaryFileBytes files = EncodeSummaryFiles(summary, &hash);
    ASSERT_EQ(files.full.empty(), !full);
    EXPECT_EQ(hash, StatisticsFilesHash(files));
    // Asking for the hash must not change the full figures that are made.
    EXPECT_EQ(EncodeSummaryFiles(summary).full, files.full);
  }
}

}  // namespace
}  // namespace kelvo

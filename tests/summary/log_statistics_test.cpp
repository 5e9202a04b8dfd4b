// The statistics opened and closed with the logbook: trusted when their
// stamp says they were saved with the logbook as it is, counted again from
// the contacts otherwise; saved with the stamp at close, and a failed save
// told and kept "open".
#include "summary/log_statistics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "summary/rebuild_summary.h"
#include "summary/statistics_stamp.h"
#include "tests/logbook/logbook_test_support.h"
#include "tests/summary/summary_fixture.h"
#include "tests/support/disk_full.h"
#include "tests/support/immutable_file.h"

namespace kelvo {
namespace {

using namespace test;

// Countries with a count (by name) and the zone tables: what a fresh count
// gives, whatever the order of the nodes and the empty nodes of countries
// whose contacts were deleted.
struct Figures {
  std::map<std::string, CountTable> countries;
  ZoneCounts zones;
  bool operator==(const Figures&) const = default;
};

Figures FiguresOf(const LogSummary& s) {
  Figures f;
  for (const CountryCounts& c : s.Countries())
    if (c.counts != CountTable{}) f.countries[c.name] = c.counts;
  f.zones = s.Zones();
  return f;
}

// What happened to a logbook between a normal close and the next open.
enum class Damage {
  None,
  StampRemoved,        // the files of the DOS program: no stamp
  KilledWhileOpen,     // the stamp still says "open"
  KilledBetweenFiles,  // after a change, the country file was replaced, the zone file not
  AppendedBehindItsBack,
  CountriesOneAhead,  // no stamp; the countries count a contact more than the zones
  ConfirmedBeyondWorked,
  MergeInterrupted,
  ZoneFileLost,
};

class LogStatisticsTest : public SummaryFixture {
 protected:
  void SetUp() override { Start(); }

  // A logbook of three counted contacts, open with its statistics; any
  // earlier one of the test is thrown away first.
  void Start() {
    log.CloseLogBook();
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      std::filesystem::remove(entry.path());
    countries = CountryList();
    lookup.Reset();
    SummaryFixture::SetUp();
    OpenStatistics(log, summary, Tables());
    SaveNew(Form("DL1ABC", "SSB", "14.200", "Y"));
    SaveNew(Form("Q1XY", "CW", "7.010"));
    SaveNew(Form("DL2XYZ", "SSB", "14.250"));
  }

  CountingTables Tables() { return CountingTables{countries, bands, lists}; }

  // Closes the logbook with its statistics, then opens both again.
  RecountReason CloseAndReopen() {
    EXPECT_TRUE(CloseStatistics(log, summary).saved);
    log.CloseLogBook();
    return Reopen();
  }
  // The country list is asked for only to count afresh.
  RecountReason Reopen() {
    log.CloseLogBook();
    EXPECT_TRUE(log.OpenLogBook(bands, modes, lists));
    countryListAsked = 0;
    return OpenStatistics(log, summary, bands, lists, [this]() -> const CountryList& {
      ++countryListAsked;
      return countries;
    });
  }
  int countryListAsked = 0;

  // The logbook closed and made `contacts` copies of its contact 1
  // (confirmed, of Fredonia on 20 m SSB), its statistics left behind.
  bool CopiesOfTheFirstContact(std::int32_t contacts) {
    log.CloseLogBook();
    RecordFile file;
    QsoBytes first{};
    if (!file.Open(log.LogPath(), kQsoRecordSize, RecordFile::Mode::ReadWrite) ||
        !file.Read(6, first))
      return false;
    for (std::int64_t n = 2; n <= contacts; ++n)
      if (!file.Write(n + 5, first)) return false;
    return true;
  }

  Figures FreshCount() {
    LogSummary fresh;
    CountryLookupState freshLookup;
    CheckState freshChecks;
    SummaryContext c{fresh, countries, freshLookup, chooser, bands, lists, freshChecks};
    RecordedProgress progress;
    EXPECT_TRUE(CountLogBook(log, c, progress));
    return FiguresOf(fresh);
  }

  std::string StampPath() { return StatisticsStampPath(log.LogPath()); }

  // The statistics files as they are, changed by `change`.
  void ChangeFiles(const std::function<void(LogSummary&)>& change, bool countriesOnly = false) {
    LogSummary changed;
    LoadSummary(changed, paths);
    change(changed);
    const SummaryFileBytes files = EncodeSummaryFiles(changed);
    if (countriesOnly) {
      ASSERT_TRUE(WriteFileAtomically(paths.countries, files.countries));
    } else {
      ASSERT_TRUE(WriteSummaryFiles(files, paths).saved);
    }
  }

  void Apply(Damage damage);
};

TEST_F(LogStatisticsTest, FilesAreTrustedOnlyWhenNothingSaysOtherwise) {
  struct Case {
    const char* what;
    Damage damage;
    RecountReason reason;
  };
  const Case cases[] = {
      {"closed normally", Damage::None, RecountReason::None},
      {"no stamp and figures that agree", Damage::StampRemoved, RecountReason::None},
      {"killed while open", Damage::KilledWhileOpen, RecountReason::NotClosed},
      {"killed between the files' replacements", Damage::KilledBetweenFiles,
       RecountReason::FilesChanged},
      {"a contact appended behind its back", Damage::AppendedBehindItsBack,
       RecountReason::FilesChanged},
      {"countries 4, zones 3", Damage::CountriesOneAhead, RecountReason::Contradicted},
      {"more confirmed than worked", Damage::ConfirmedBeyondWorked, RecountReason::Contradicted},
      {"a merge was interrupted", Damage::MergeInterrupted, RecountReason::Interrupted},
      {"no stamp and no zone file", Damage::ZoneFileLost, RecountReason::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    const Figures counted = FiguresOf(summary);
    ASSERT_TRUE(CloseStatistics(log, summary).saved);
    log.CloseLogBook();
    Apply(c.damage);
    EXPECT_EQ(Reopen(), c.reason);
    EXPECT_EQ(countryListAsked, c.reason == RecountReason::None ? 0 : 1);
    EXPECT_EQ(FiguresOf(summary), FreshCount());
    if (c.reason == RecountReason::None) {
      EXPECT_EQ(FiguresOf(summary), counted);
    }
    // Open for writing: the stamp says so until the next close.
    EXPECT_EQ(ReadStatisticsStamp(StampPath()),
              (StatisticsStamp{false, log.NextRecordNo() - 1, 0}));
    (void)RemoveOperationMarker(log.LogPath());
  }
}

void LogStatisticsTest::Apply(Damage damage) {
  switch (damage) {
    case Damage::None:
      break;
    case Damage::StampRemoved:
      ASSERT_TRUE(RemoveFile(StampPath()));
      break;
    case Damage::KilledWhileOpen:
      ASSERT_TRUE(WriteStatisticsStamp(StampPath(), StatisticsStamp{false, 3, 0}));
      break;
    case Damage::KilledBetweenFiles:
      // Contact 3 moved from 20 m to 40 m: the country file holds it.
      ChangeFiles(
          [](LogSummary& s) {
            s.CountsOf(0).At(kSsb, k20m) = {1, 1};
            s.CountsOf(0).At(kSsb, k40m) = {1, 0};
          },
          true);
      break;
    case Damage::AppendedBehindItsBack:
      ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
      ASSERT_TRUE(log.StoreQso(Form("DL3AA", "SSB", "14.200"), 4));
      log.CloseLogBook();
      break;
    case Damage::CountriesOneAhead:
      ASSERT_TRUE(RemoveFile(StampPath()));
      ChangeFiles([](LogSummary& s) { s.CountsOf(0).At(kCw, k40m).worked += 1; });
      break;
    case Damage::ConfirmedBeyondWorked:
      ASSERT_TRUE(RemoveFile(StampPath()));
      ChangeFiles([](LogSummary& s) { s.Zones().Cq(14).At(kCw, k20m).confirmed = 1; });
      break;
    case Damage::ZoneFileLost:
      ASSERT_TRUE(RemoveFile(StampPath()));
      ASSERT_TRUE(RemoveFile(paths.zones));
      break;
    case Damage::MergeInterrupted: {
      OperationMarker m;
      m.operation = kOperationMerge;
      m.source = "SECOND.KLV";
      m.contactsBefore = 3;
      ASSERT_TRUE(WriteOperationMarker(log.LogPath(), m));
      break;
    }
  }
}

// 70,000 contacts of one country on one band and mode: the files can only
// hold 32767, so the figures are counted again each time the logbook opens
// and stay exact across a close and open.
// A count beyond the files' 16-bit cells: the files hold the cell's
// largest value, the full figures beside them the true one, so the next
// open takes them without counting. Full figures that are missing, or that
// do not belong to the files beside them, make the open count again; once
// every count fits the cells again they are removed.
TEST_F(LogStatisticsTest, CountBeyondTheFileFieldIsKeptInFullBesideTheFiles) {
  constexpr std::int32_t kContacts = 70000;
  ASSERT_TRUE(CopiesOfTheFirstContact(kContacts));
  // Every contact is now contact 1 again.
  EXPECT_EQ(Reopen(), RecountReason::NotClosed);
  const CountPair all{kContacts, kContacts};
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), all);
  EXPECT_EQ(CloseAndReopen(), RecountReason::None);
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), all);
  EXPECT_EQ(summary.Zones().Itu(28).At(kSsb, k20m), all);
  // What the file holds: the largest count its field takes.
  LogSummary stored;
  LoadSummaryFiles(
      stored, {ReadWholeFile(paths.countries).value(), ReadWholeFile(paths.zones).value(), {}});
  EXPECT_EQ(stored.Countries()[0].counts.At(kSsb, k20m), (CountPair{32767, 32767}));

  ASSERT_TRUE(CloseStatistics(log, summary).saved);
  log.CloseLogBook();
  const std::vector<std::uint8_t> full = ReadWholeFile(FullFiguresPath(paths)).value();
  // Full figures of other files: one contact fewer, the cells the same.
  {
    LogSummary other;
    LoadSummary(other, paths);
    other.CountsOf(0).At(kSsb, k20m) = {kContacts - 1, kContacts - 1};
    const SummaryFileBytes otherFiles = EncodeSummaryFiles(other);
    ASSERT_EQ(otherFiles.countries, ReadWholeFile(paths.countries).value());
    ASSERT_TRUE(WriteFileAtomically(FullFiguresPath(paths), otherFiles.full));
  }
  EXPECT_EQ(Reopen(), RecountReason::FilesChanged);
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), all);
  ASSERT_TRUE(CloseStatistics(log, summary).saved);
  log.CloseLogBook();
  EXPECT_EQ(ReadWholeFile(FullFiguresPath(paths)).value(), full);
  ASSERT_TRUE(RemoveFile(FullFiguresPath(paths)));
  EXPECT_EQ(Reopen(), RecountReason::FilesChanged);
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), all);

  // Every count within the cells again: the full figures go at the close.
  auto cap = [](CountTable& t) {
    for (int m = 1; m <= kSummaryModes; ++m)
      for (int b = 1; b <= kSummaryBands; ++b) t.At(m, b) = {std::min(t.At(m, b).worked, 5), 0};
  };
  for (std::size_t i = 0; i < summary.Countries().size(); ++i) cap(summary.CountsOf(i));
  for (CountTable& t : summary.Zones().cq) cap(t);
  for (CountTable& t : summary.Zones().itu) cap(t);
  ASSERT_TRUE(CloseStatistics(log, summary).saved);
  EXPECT_FALSE(FileExists(FullFiguresPath(paths)));
}

// A logbook closed right after its rebuild: the files the rebuild wrote
// (full figures among them) are stamped as they are, with the stamp a
// close that encodes and compares them again writes.
TEST_F(LogStatisticsTest, FilesOfARebuildAreStampedAtTheCloseAsWritten) {
  constexpr std::int32_t kContacts = 40000;
  ASSERT_TRUE(CopiesOfTheFirstContact(kContacts));
  ASSERT_EQ(Reopen(), RecountReason::NotClosed);
  summary.Clear();
  RecordedProgress progress;
  SummarySaveResult saved;
  WrittenSummaryFiles written;
  ASSERT_EQ(RebuildSummary(log, paths, ctx, progress, saved, &written), RebuildResult::Rebuilt);
  ASSERT_FALSE(written.files.full.empty());
  EXPECT_EQ(written.files.countries, ReadWholeFile(paths.countries).value());
  EXPECT_EQ(written.files.zones, ReadWholeFile(paths.zones).value());
  EXPECT_EQ(written.files.full, ReadWholeFile(FullFiguresPath(paths)).value());
  ASSERT_TRUE(CloseStatistics(log, summary, written).saved);
  EXPECT_TRUE(summary.Countries().empty());
  const std::vector<std::uint8_t> stamp = ReadWholeFile(StampPath()).value();

  EXPECT_EQ(Reopen(), RecountReason::None);
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), (CountPair{kContacts, kContacts}));
  ASSERT_TRUE(CloseStatistics(log, summary).saved);
  EXPECT_EQ(ReadWholeFile(StampPath()).value(), stamp);
}

// A full disk and an unwritable folder at close: the save is told as
// failed, naming the file; the old files stay byte for byte; the stamp
// stays "open", so the next open counts again.
TEST_F(LogStatisticsTest, SaveThatFailsAtCloseKeepsTheOldFilesAndCountsAgainAtTheNextOpen) {
  struct Case {
    const char* what;
    bool fullDisk;
  };
  for (const Case& c : {Case{"full disk", true}, Case{"unwritable folder", false}}) {
    SCOPED_TRACE(c.what);
    Start();
    ASSERT_TRUE(CloseStatistics(log, summary).saved);
    log.CloseLogBook();
    ASSERT_EQ(Reopen(), RecountReason::None);
    SaveNew(Form("DL4AA", "SSB", "14.200"));
    const SummaryFileBytes before = ReadSummaryFiles(paths);
    SummarySaveResult result;
    {
      std::optional<DiskFull> full;
      std::optional<test::UnwritableFolder> folder;
      if (c.fullDisk)
        full.emplace(1000);
      else
        folder.emplace(dir.Path());
      if (folder && !folder->Made()) GTEST_SKIP() << "no unwritable folder here";
      result = CloseStatistics(log, summary);
    }
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.failedPath.empty());
    EXPECT_EQ(SummaryNotSavedText(result),
              result.failedPath +
                  "~~Unable to Save the Statistics: the Disk is~Full or the Folder is Read "
                  "Only.~The Contacts Are Kept; the Statistics Are~Recounted When the LogBook "
                  "Opens Again.~");
    const SummaryFileBytes after = ReadSummaryFiles(paths);
    EXPECT_EQ(after.countries, before.countries);
    EXPECT_EQ(after.zones, before.zones);
    EXPECT_FALSE(FileExists(TemporaryNameOf(paths.countries)));
    EXPECT_FALSE(FileExists(TemporaryNameOf(paths.zones)));
    EXPECT_EQ(Reopen(), RecountReason::NotClosed);
    EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), (CountPair{3, 1}));
  }
}

}  // namespace
}  // namespace kelvo

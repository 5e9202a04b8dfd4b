/*
 * Merges a second logbook into the open one and checks what ends up in the file, the statistics,
 * the progress calls and the notices. The fixture writes the second logbook to the same directory,
 * closes it and hands its paths to MergeLogBook, which appends the contacts it accepts to log and
 * counts them in summary. The tests cover accepted and skipped contacts, a missing remark file, a
 * full disk and an empty source. CheckMergeSource, which turns a typed name into a MergeSource,
 * and the space rule are tested on their own.
 */
#include "pack_merge/merge_logbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "tests/logbook/logbook_test_support.h"
#include "tests/summary/summary_fixture.h"
#include "tests/support/disk_full.h"

namespace kelvo {
namespace {

using namespace test;

struct MergeLogBookTest : SummaryFixture {
  // A second logbook in the same directory holding `contacts` as stored.
  MergeSource Secondary(const std::vector<EntryForm>& contacts,
                        const std::string& name = "SECOND.KLV") {
    // Tables of its own, so that opening the second logbook leaves those of the fixture alone.
    BandTable otherBands;
    ModeTable otherModes;
    NameLists otherLists;
    LogBookFile other;
    other.SetLogPath(dir.Path(), name);
    EXPECT_TRUE(other.OpenLogBook(otherBands, otherModes, otherLists));
    // StoreQso accepts forms with an invalid call or mode, which lets a test store contacts that
    // the merge has to skip.
    for (const EntryForm& f : contacts) EXPECT_TRUE(other.StoreQso(f, other.NextRecordNo()));
    other.CloseLogBook();
    return {name, dir.File(name), other.CompanionPath("MEM")};
  }

  // Sets the country and zones as a finished lookup would have. For a form without them, such as
  // Q1XY below, the merge looks the call up by prefix.
  EntryForm Stored(const std::string& call, const std::string& mode, const std::string& freq,
                   const std::string& country, const std::string& cq, const std::string& itu) {
    EntryForm f = Form(call, mode, freq);
    f.country = country;
    f.cqZone = cq;
    f.ituZone = itu;
    return f;
  }

  std::int32_t Merge(const MergeSource& source) {
    return MergeLogBook(log, source, ctx, {}, notifier, progress);
  }

  RecordingNotifier notifier;
  RecordedProgress progress;
};

// Seven contacts go in and two are merged: the deleted one, those with an invalid call, mode or
// band and the one whose country is not found are skipped without a notice. DL9ZZ is already
// contact 1, so the merged ones become 2 and 3, in source order.
TEST_F(MergeLogBookTest, ValidContactsAreAppendedWithTheirRemarksAndCounted) {
  SaveNew(Form("DL9ZZ", "CW", "7.010"));
  EntryForm confirmed = Stored("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28");
  confirmed.qslReceived = "Y";
  confirmed.name = "Hans";
  confirmed.remark = "first remark";
  EntryForm deleted = Stored("DL2ABC", "SSB", "14.200", "Fredonia", "14", "28");
  deleted.recFlags = kDeletedBit;
  EntryForm byPrefix = Form("Q1XY", "CW", "7.010");  // no country stored
  byPrefix.remark = "second remark";
  MergeSource source = Secondary({
      confirmed,
      deleted,
      Stored("X1", "SSB", "14.200", "Fredonia", "14", "28"),      // call invalid
      Stored("DL3ABC", "XYZ", "14.200", "Fredonia", "14", "28"),  // mode invalid
      Stored("DL4ABC", "SSB", "0.600", "Fredonia", "14", "28"),   // no such band here
      Stored("ZZ9ZZ", "SSB", "14.200", "", "00", "00"),           // country not found
      byPrefix,
  });

  EXPECT_EQ(Merge(source), 2);
  EXPECT_TRUE(notifier.notices.empty());
  // Just one call reaches the chooser, ZZ9ZZ, with its key cut to four characters.
  EXPECT_EQ(chooser.addKeys, (std::vector<std::string>{"ZZ9Z"}));
  // After an opening pair, minus the total and then 1, there is one call for each source contact,
  // skipped ones included: -7, 1, then 1 to 7.
  EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{-7, 1, 1, 2, 3, 4, 5, 6, 7}));
  // DL1ABC is worked and has its QSL received, so both counts are 1. The deleted DL2ABC has the
  // same band and mode and would have made the first 2.
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), (CountPair{1, 1}));
  EXPECT_EQ(CountryAt("Ruritania", kCw, k40m), (CountPair{1, 0}));
  EXPECT_EQ(summary.Zones().Cq(14).At(kSsb, k20m), (CountPair{1, 1}));
  EXPECT_EQ(summary.Zones().Itu(44).At(kCw, k40m), (CountPair{1, 0}));
  // The statistics files hold the merged contacts as the merge ends, and
  // its marker is gone.
  LogSummary onDisk;
  LoadSummary(onDisk, paths);
  EXPECT_EQ(onDisk.Countries(), summary.Countries());
  EXPECT_EQ(onDisk.Zones(), summary.Zones());
  EXPECT_FALSE(FileExists(OperationMarkerPath(log.LogPath())));

  // Synced and readable after the logbook is opened again.
  log.CloseLogBook();
  ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
  ASSERT_EQ(log.NextRecordNo(), 4);
  QsoRecord rec;
  std::string remark;
  ASSERT_TRUE(log.ReadContact(2, rec, remark));
  EXPECT_EQ(rec.Call, "DL1ABC");
  EXPECT_EQ(rec.Name, "Hans");
  EXPECT_EQ(rec.QslFlags, kQslReceivedBit);
  EXPECT_EQ(remark, "first remark");
  ASSERT_TRUE(log.ReadContact(3, rec, remark));
  EXPECT_EQ(rec.Call, "Q1XY");
  EXPECT_EQ(rec.Country, "Ruritania");  // carried from the lookup
  EXPECT_EQ(rec.CqZone, 24);
  EXPECT_EQ(rec.ItuZone, 44);
  EXPECT_EQ(remark, "second remark");
}

TEST_F(MergeLogBookTest, RemarksOfASecondaryWithoutRemarkFileAreEmpty) {
  EntryForm f = Stored("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28");
  f.remark = "lost with its file";
  MergeSource source = Secondary({f});
  // The stored contact still refers to a remark in the removed file; the merged copy has to carry
  // kNoRemark, not that old reference.
  ASSERT_TRUE(RemoveFile(source.memoPath));
  EXPECT_EQ(Merge(source), 1);
  QsoRecord rec;
  // Starts non-empty, so the check below shows that ReadContact cleared it.
  std::string remark = "?";
  ASSERT_TRUE(log.ReadContact(1, rec, remark));
  EXPECT_EQ(remark, "");
  EXPECT_EQ(rec.MemoRef, kNoRemark);
}

TEST_F(MergeLogBookTest, ContactThatCannotBeStoredStopsTheMergeUncounted) {
  EntryForm f = Stored("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28");
  f.qslReceived = "Y";
  f.remark = "no room";
  // The same contact twice: the first failure ends the merge, so there is one notice about
  // storing, not two.
  MergeSource source = Secondary({f, f});
  std::int32_t merged = -1;
  {
    test::DiskFull full(750);  // the open logbook cannot grow
    merged = Merge(source);
  }
  EXPECT_EQ(merged, 0);
  // The stop is told with what it merged; the statistics file that did not
  // fit either.
  ASSERT_EQ(notifier.notices.size(), 2u);
  EXPECT_EQ(notifier.notices[0].text,
            log.LogPath() +
                "~~Unable to Save a Contact: the Disk is Full~or the File is Read "
                "Only. 0 Contact(s) of~SECOND.KLV Were Merged Before It Stopped.~");
  EXPECT_EQ(notifier.notices[1].text, SummaryNotSavedText({false, log.CompanionPath("ZSU")}));
  EXPECT_FALSE(FileExists(OperationMarkerPath(log.LogPath())));
  EXPECT_EQ(log.NextRecordNo(), 1);
  EXPECT_EQ(FileBytes(log.CompanionPath("MEM")).size(), 0u);
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), (CountPair{0, 0}));
  EXPECT_EQ(summary.Zones().Cq(14).At(kSsb, k20m), (CountPair{0, 0}));
  EXPECT_EQ(Node("Fredonia"), nullptr);  // not even an empty node for it
}

TEST_F(MergeLogBookTest, EmptySecondaryAppendsNothing) {
  SaveNew(Form("DL9ZZ", "CW", "7.010"));
  MergeSource source = Secondary({});
  ASSERT_EQ(FileBytes(source.path).size(), 750u);
  EXPECT_EQ(Merge(source), 0);
  EXPECT_EQ(log.NextRecordNo(), 2);
  // The same opening pair as for a filled source, here with a total of 0 and no contact calls
  // after it.
  EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{0, 1}));
  EXPECT_TRUE(notifier.notices.empty());
}

TEST_F(MergeLogBookTest, TypedNameIsCheckedBeforeAnythingIsMerged) {
  Secondary({}, "SECOND.KLV");
  std::filesystem::create_directory(dir.File("SUB"));
  Secondary({}, "SUB/INNER.KLV");
  // 125 zero bytes are as long as one header record but lack its text, so the file is found and
  // then rejected for its content, with a different notice from that for a missing file.
  WriteBytes(dir.File("FOREIGN.KLV"), std::vector<std::uint8_t>(125, 0));
  const Notice refused{"ERROR", "Unable to Perform Merge~", 1039};
  struct Case {
    std::string typed;
    std::vector<Notice> notices;
  };
  // SUB/INNER and the ../ form both name logbooks that exist, so it is the path in the typed name
  // that gets them refused. For a directory ending in "/", parent_path() drops just the slash, and
  // filename() then gives the directory's own name.
  const std::vector<Case> cases{
      {"log", {refused}},  // the open logbook itself
      {"LOG", {refused}},
      {"log.klv", {refused}},
      {"MISSING", {refused}},
      {"SUB/INNER", {refused}},  // a path, not a name of this directory
      {"../" + std::filesystem::path(dir.Path()).parent_path().filename().string() + "/SECOND",
       {refused}},
      {"foreign",
       {{"ERROR", dir.File("FOREIGN.KLV") + "~~Is not a Valid Kelvo V3.0 File.~", 1024}}},
  };
  for (const Case& c : cases) {
    notifier.notices.clear();
    EXPECT_FALSE(CheckMergeSource(log, c.typed, notifier).has_value()) << c.typed;
    EXPECT_EQ(notifier.notices, c.notices) << c.typed;
  }
  // The name with or without its extension, in any case.
  for (const char* typed : {"second", "second.klv", "Second.Klv", "SECOND.KLV"}) {
    notifier.notices.clear();
    std::optional<MergeSource> ok = CheckMergeSource(log, typed, notifier);
    ASSERT_TRUE(ok.has_value()) << typed;
    EXPECT_EQ(ok->name, "SECOND.KLV") << typed;
    EXPECT_EQ(ok->path, dir.File("SECOND.KLV")) << typed;
    EXPECT_EQ(ok->memoPath, dir.File("SECOND.MEM")) << typed;
    EXPECT_TRUE(notifier.notices.empty()) << typed;
  }
}

TEST_F(MergeLogBookTest, SecondaryLargerThanTheFreeSpaceIsRefused) {
  MergeSource source = Secondary({Stored("DL1ABC", "SSB", "14.200", "Fredonia", "14", "28")});
  // A sparse file whose record count times 246 exceeds the free space.
  const std::uint64_t records = FreeSpace(dir.Path()) / kMergeBytesPerRecord * 2 + 1000;
  std::error_code ec;
  std::filesystem::resize_file(source.path, records * kQsoRecordSize, ec);
  if (ec) GTEST_SKIP() << "no sparse file of " << records << " records: " << ec.message();
  EXPECT_EQ(Merge(source), 0);
  EXPECT_EQ(notifier.notices,
            (std::vector<Notice>{
                {"ERROR", "LOG.KLV~~Not Enough Space on Drive To Merge Logbooks~", 1038}}));
  EXPECT_EQ(log.NextRecordNo(), 1);
  EXPECT_TRUE(progress.calls.empty());
}

// The need is the record count times 246, and the free space must be larger, not equal: 6 * 246 =
// 1476 fails and 1477 passes. Counts below one need a check of their own: with no records 1 > 0
// would pass, and -5 * 246 taken as unsigned 64-bit is 2^64 - 1230, still below the largest value.
TEST(MergeSpaceTest, FreeSpaceMustExceedTwoHundredFortySixBytesPerFileRecord) {
  struct Case {
    std::int64_t records;
    std::uint64_t freeBytes;
    bool enough;
  };
  // No count below one passes, whatever the space.
  const Case cases[] = {
      {6, 1476, false}, {6, 1477, true}, {0, 0, false}, {0, 1, false}, {-5, ~0ull, false}};
  for (const Case& c : cases)
    EXPECT_EQ(EnoughSpaceToMerge(c.records, c.freeBytes), c.enough)
        << c.records << " records, " << c.freeBytes << " free";
}

TEST(MergeCaptionTest, NamesBothLogBooks) {
  EXPECT_EQ(MergeCaption("LOG.KLV", "SECOND.KLV"),
            "Merging LOG.KLV and SECOND.KLV - Please Wait...");
}

}  // namespace
}  // namespace kelvo

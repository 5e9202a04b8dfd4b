#include "pack_merge/pack_logbook.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "summary/log_statistics.h"
#include "tests/logbook/logbook_test_support.h"
#include "tests/support/disk_full.h"
#include "tests/summary/summary_fixture.h"

namespace kelvo {
namespace {

using namespace test;

// Records the progress and, at every step of the copy, whether the old
// logbook and remark file still stand whole on the disk, as a crash at that
// point would leave them.
class CrashProbe : public RecordedProgress {
 public:
  void Arm(const std::string& logPath, const std::string& memoPath) {
    logPath_ = ResolveFullPath(logPath);
    memoPath_ = ResolveFullPath(memoPath);
    log_ = FileBytes(logPath_);
    memo_ = FileBytes(memoPath_);
  }
  void SetProgressValue(std::int32_t current) override {
    RecordedProgress::SetProgressValue(current);
    if (FileBytes(logPath_) != log_ || FileBytes(memoPath_) != memo_) oldLost = true;
  }
  bool oldLost = false;

 private:
  std::string logPath_, memoPath_;
  std::vector<std::uint8_t> log_, memo_;
};

struct PackLogBookTest : SummaryFixture {
  PackResult Pack() {
    progress.Arm(log.LogPath(), log.CompanionPath("MEM"));
    PackResult result = PackLogBook(log, PackTables{bands, modes, summary, [this] { return Reopen(); }},
                                    notifier, progress);
    EXPECT_FALSE(progress.oldLost);
    return result;
  }

  // As the program opens a logbook: the file, then its statistics.
  bool Reopen() {
    if (!log.OpenLogBook(bands, modes, lists)) return false;
    OpenStatistics(log, summary, CountingTables{countries, bands, lists});
    return true;
  }

  std::string RemarkOf(std::int32_t n, std::int32_t* memoRef = nullptr) {
    QsoRecord rec;
    std::string remark;
    EXPECT_TRUE(log.ReadContact(n, rec, remark)) << "contact " << n;
    if (memoRef) *memoRef = rec.MemoRef;
    return remark;
  }

  std::string CallOf(std::int32_t n) {
    QsoRecord rec;
    std::string remark;
    EXPECT_TRUE(log.ReadContact(n, rec, remark)) << "contact " << n;
    return rec.Call;
  }

  void EditRemark(std::int32_t n, const std::string& remark) {
    EntryForm form;
    ASSERT_TRUE(log.ReadQso(form, n));
    form.remark = remark;
    ASSERT_TRUE(log.StoreQso(form, n));
  }

  RecordingNotifier notifier;
  CrashProbe progress;
};

TEST_F(PackLogBookTest, DeletedContactsGoAndRemarksMoveToTheFrontInContactOrder) {
  // Remarks on contacts 1, 2, 3, 5, 7 and 8; 3 and 7 are deleted.
  const char* remarks[] = {"one", "two", "three", "", "five", "", "seven", "eight", "", ""};
  for (int i = 0; i < 10; ++i) {
    EntryForm form = Form(Numbered("DL", i + 1) + "AB", "SSB", "14.200", i == 4 ? "Y" : "N");
    form.remark = remarks[i];
    SaveNew(form);
  }
  Delete(3);
  Delete(7);
  const CountPair before = CountryAt("Fredonia", kSsb, k20m);

  ASSERT_EQ(Pack(), PackResult::Packed);
  EXPECT_TRUE(notifier.notices.empty());
  ASSERT_TRUE(log.LogIsOpen());
  ASSERT_EQ(log.NextRecordNo(), 9);
  const std::vector<std::string> calls{"DL1AB", "DL2AB", "DL4AB", "DL5AB",
                                       "DL6AB", "DL8AB", "DL9AB", "DL10AB"};
  const std::vector<std::int32_t> refs{0, 1, -1, 2, -1, 3, -1, -1};
  const std::vector<std::string> texts{"one", "two", "", "five", "", "eight", "", ""};
  for (std::int32_t n = 1; n <= 8; ++n) {
    std::int32_t ref = 0;
    EXPECT_EQ(RemarkOf(n, &ref), texts[n - 1]) << "contact " << n;
    EXPECT_EQ(ref, refs[n - 1]) << "contact " << n;
    EXPECT_EQ(CallOf(n), calls[n - 1]) << "contact " << n;
  }
  EXPECT_EQ(FileBytes(log.LogPath()).size(), 750u + 8 * 125);
  EXPECT_EQ(FileBytes(log.CompanionPath("MEM")).size(), 4u * 81);
  EXPECT_FALSE(FileExists(dir.File("Temp.KLV")));
  EXPECT_FALSE(FileExists(dir.File("Temp.MEM")));
  EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{-10, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The statistics went to disk and came back unchanged.
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), before);
  EXPECT_EQ(before, (CountPair{8, 1}));
  // The recent-call index follows the new numbering.
  ASSERT_EQ(log.RecentCalls().Calls().size(), 8u);
  EXPECT_EQ(log.RecentCalls().Calls().back(), (RecentCall{"DL10AB", 8}));
}

TEST_F(PackLogBookTest, WithoutDeletedContactsAbandonedRemarkSlotsStillGo) {
  SaveNew([&] {
    EntryForm f = Form("DL1AB", "SSB", "14.200");
    f.remark = "first";
    return f;
  }());
  SaveNew([&] {
    EntryForm f = Form("DL2AB", "SSB", "14.200");
    f.remark = "second";
    return f;
  }());
  SaveNew([&] {
    EntryForm f = Form("DL3AB", "SSB", "14.200");
    f.remark = "third";
    return f;
  }());
  EditRemark(1, "");       // slot 0 abandoned
  EditRemark(2, "");       // slot 1 abandoned ...
  EditRemark(2, "again");  // ... and a new slot 3 taken
  ASSERT_EQ(log.MemoRecordCount(), 4);

  ASSERT_EQ(Pack(), PackResult::Packed);
  ASSERT_EQ(log.NextRecordNo(), 4);
  ASSERT_EQ(log.MemoRecordCount(), 2);
  std::int32_t ref = 0;
  EXPECT_EQ(RemarkOf(1, &ref), "");
  EXPECT_EQ(ref, -1);
  EXPECT_EQ(RemarkOf(2, &ref), "again");
  EXPECT_EQ(ref, 0);
  EXPECT_EQ(RemarkOf(3, &ref), "third");
  EXPECT_EQ(ref, 1);
}

TEST_F(PackLogBookTest, LogBookNamedLikeTheTemporaryFilesIsPackedWhole) {
  log.CloseLogBook();
  log.SetLogPath(dir.Path(), "temp.klv");
  ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
  EntryForm form = Form("DL1AB", "SSB", "14.200");
  form.remark = "kept";
  SaveNew(form);
  SaveNew(Form("DL2AB", "SSB", "14.200"));
  Delete(2);

  ASSERT_EQ(Pack(), PackResult::Packed);
  ASSERT_EQ(log.NextRecordNo(), 2);
  EXPECT_EQ(CallOf(1), "DL1AB");
  EXPECT_EQ(RemarkOf(1), "kept");
  EXPECT_FALSE(FileExists(dir.File("Temp1.KLV")));
  EXPECT_FALSE(FileExists(dir.File("Temp1.MEM")));
}

TEST_F(PackLogBookTest, DiskFullWhileWritingLeavesTheOldLogBookOpenAndWhole) {
  for (int i = 1; i <= 3; ++i) {
    EntryForm form = Form(Numbered("DL", i) + "AB", "SSB", "14.200");
    form.remark = Numbered("remark ", i);
    SaveNew(form);
  }
  Delete(2);
  const auto logBefore = FileBytes(log.LogPath());
  const auto memoBefore = FileBytes(log.CompanionPath("MEM"));
  PackResult result;
  {
    test::DiskFull full(750 + 125);  // room for the header and one contact
    result = Pack();
  }
  EXPECT_EQ(result, PackResult::Failed);
  EXPECT_EQ(notifier.notices,
            (std::vector<Notice>{{"ERROR",
                                  "LOG.KLV~~Unable to Pack LogBook:~The Disk is Full or the File "
                                  "is Read Only.~",
                                  1025}}));
  EXPECT_EQ(FileBytes(log.LogPath()), logBefore);
  EXPECT_EQ(FileBytes(log.CompanionPath("MEM")), memoBefore);
  EXPECT_FALSE(FileExists(dir.File("Temp.KLV")));
  EXPECT_FALSE(FileExists(dir.File("Temp.MEM")));
  ASSERT_TRUE(log.LogIsOpen());
  EXPECT_EQ(log.NextRecordNo(), 4);
  EXPECT_EQ(RemarkOf(3), "remark 3");
}

// Another logbook called TEMP in the same directory: the pack writes its
// new files under the next free names and leaves TEMP's files alone.
TEST_F(PackLogBookTest, FilesCarryingTheTemporaryNamesAreLeftAlone) {
  SaveNew(Form("DL1AB", "SSB", "14.200"));
  SaveNew(Form("DL2AB", "SSB", "14.200"));
  Delete(1);
  const std::vector<std::uint8_t> other(2000, 0x41), otherMemo(500, 0x42);
  WriteBytes(dir.File("TEMP.KLV"), other);
  WriteBytes(dir.File("temp.mem"), otherMemo);
  ASSERT_EQ(Pack(), PackResult::Packed);
  EXPECT_EQ(log.NextRecordNo(), 2);
  EXPECT_EQ(CallOf(1), "DL2AB");
  EXPECT_EQ(FileBytes(dir.File("TEMP.KLV")), other);
  EXPECT_EQ(FileBytes(dir.File("temp.mem")), otherMemo);
  EXPECT_FALSE(FileExists(dir.File("Temp1.KLV")));
  EXPECT_FALSE(FileExists(dir.File("Temp1.MEM")));
  EXPECT_FALSE(FileExists(dir.File("LOG.OPS")));
}

// The statistics do not fit on the disk when the pack closes the logbook:
// that is told, the pack goes on, and the reopened logbook counts them
// again.
TEST_F(PackLogBookTest, StatisticsThatCannotBeSavedDuringThePackAreToldAndCountedAgain) {
  OpenStatistics(log, summary, CountingTables{countries, bands, lists});
  SaveNew(Form("DL1AB", "SSB", "14.200", "Y"));
  SaveNew(Form("DL2AB", "SSB", "14.200"));
  Delete(2);
  PackResult result;
  {
    DiskFull full(4000);  // the new logbook fits, the zone file does not
    result = Pack();
  }
  EXPECT_EQ(result, PackResult::Packed);
  EXPECT_EQ(notifier.notices,
            (std::vector<Notice>{{"ERROR", SummaryNotSavedText({false, log.CompanionPath("ZSU")}),
                                  1025}}));
  ASSERT_TRUE(log.LogIsOpen());
  EXPECT_EQ(log.NextRecordNo(), 2);
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), (CountPair{1, 1}));
}

TEST(PackSpaceTest, FreeSpaceMustExceedTwoHundredFortyBytesPerRecordSlot) {
  struct Case {
    std::int32_t nextRecordNo;
    std::uint64_t freeBytes;
    bool enough;
  };
  const Case cases[] = {
      {1, 240, false},
      {1, 241, true},
      {11, 2640, false},
      {11, 2641, true},
      {2000000000, 480000000000ull, false},
      {2000000000, 480000000001ull, true},
      // A count gone negative (a file of 2^31 records) passes no check.
      {0, ~0ull, false},
      {-2147483647, ~0ull, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EnoughSpaceToPack(c.nextRecordNo, c.freeBytes), c.enough)
        << c.nextRecordNo << " records, " << c.freeBytes << " free";
}

TEST(PackCaptionTest, NamesTheLogBook) {
  EXPECT_EQ(PackCaption("LOG1.KLV"), "  Packing LOG1.KLV - Please Wait...");
}

}  // namespace
}  // namespace kelvo

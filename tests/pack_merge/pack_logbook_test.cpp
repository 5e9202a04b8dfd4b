#include "pack_merge/pack_logbook.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/file_steps.h"
#include "platform/files.h"
#include "summary/log_statistics.h"
#include "tests/logbook/logbook_test_support.h"
#include "tests/summary/summary_fixture.h"
#include "tests/support/disk_full.h"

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
    PackResult result = PackLogBook(
        log, PackTables{bands, modes, summary, [this] { return Reopen(); }}, notifier, progress);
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

// A logbook opened through a link in another folder is packed where the
// link leads: the files there are replaced, the link stays a link to them,
// and nothing is left beside the link.
TEST_F(PackLogBookTest, ALogBookOpenedThroughALinkIsPackedWhereTheLinkLeads) {
  for (int i = 1; i <= 3; ++i) {
    EntryForm form = Form(Numbered("DL", i) + "AB", "SSB", "14.200");
    form.remark = Numbered("remark ", i);
    SaveNew(form);
  }
  Delete(2);
  ASSERT_TRUE(CloseStatistics(log, summary).saved);
  log.CloseLogBook();
  std::filesystem::create_directory(dir.File("alias"));
  std::filesystem::create_symlink("../LOG.KLV", dir.File("alias/LINK.KLV"));
  log.SetLogPath(dir.File("alias/"), "LINK.KLV");
  ASSERT_TRUE(Reopen());

  ASSERT_EQ(Pack(), PackResult::Packed);
  ASSERT_EQ(log.NextRecordNo(), 3);
  EXPECT_EQ(RemarkOf(2), "remark 3");
  log.CloseLogBook();
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("alias/LINK.KLV")));
  EXPECT_EQ(FileBytes(dir.File("LOG.KLV")).size(), 750u + 2 * 125);
  EXPECT_EQ(FileBytes(dir.File("LOG.MEM")).size(), 2u * 81);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("alias")),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_FALSE(FileExists(dir.File("Temp.KLV")));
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

// Another pack in the folder (of another logbook) making the same
// temporary files at the same moment: this pack takes the next names and
// leaves the other's files alone.
TEST_F(PackLogBookTest, TemporaryNamesTakenMeanwhileAreLeftToTheirPack) {
  for (int i = 1; i <= 3; ++i) {
    EntryForm form = Form(Numbered("DL", i) + "AB", "SSB", "14.200");
    form.remark = Numbered("remark ", i);
    SaveNew(form);
  }
  Delete(2);
  bool made = false;
  WatchFileSteps([&](std::int64_t) {
    if (made) return;
    made = true;  // before the first file of the pack: its marker
    dir.Write("Temp.KLV", "other");
    dir.Write("Temp.MEM", "other");
  });
  const PackResult result = Pack();
  WatchFileSteps(nullptr);
  EXPECT_EQ(result, PackResult::Packed);
  EXPECT_EQ(RemarkOf(2), "remark 3");
  EXPECT_EQ(FileBytes(dir.File("Temp.KLV")), (std::vector<std::uint8_t>{'o', 't', 'h', 'e', 'r'}));
  EXPECT_EQ(FileBytes(dir.File("Temp.MEM")), (std::vector<std::uint8_t>{'o', 't', 'h', 'e', 'r'}));
  EXPECT_FALSE(FileExists(dir.File("Temp1.KLV")));
  EXPECT_FALSE(FileExists(dir.File("LOG.OPS")));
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
            (std::vector<Notice>{
                {"ERROR", SummaryNotSavedText({false, log.CompanionPath("ZSU")}), 1025}}));
  ASSERT_TRUE(log.LogIsOpen());
  EXPECT_EQ(log.NextRecordNo(), 2);
  EXPECT_EQ(CountryAt("Fredonia", kSsb, k20m), (CountPair{1, 1}));
}

// A second program that tries the logbook just before one of the pack's
// file steps; true when it did what it must (a writer is refused, a
// reader sees the logbook whole or is refused).
struct SecondProgram {
  std::string who;
  std::function<bool(const std::string& dir)> behaves;
};

// Another kelvo: the logbook opened as the program opens it, in a process
// of its own, by the name `name` of the folder.
bool AnotherKelvoIsRefused(const std::string& dir, const std::string& name = "LOG.KLV") {
  const pid_t child = fork();
  if (child == 0) {
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    LogBookFile other;
    std::string folder, file;
    SplitPath(dir + name, folder, file);
    other.SetLogPath(folder, file);
    const bool opened = other.OpenLogBook(bands, modes, lists);
    _exit(!opened && other.LastOpenFailure() == OpenFailure::Locked ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// kelvo-log importing a contact into the logbook.
bool KelvoLogImportIsRefused(const std::string& dir, const std::string& name = "LOG.KLV") {
  const std::string cmd = "KELVO_HOME=" + dir + "home/ " KELVO_LOG_PROGRAM " import " + dir + name +
                          " " + dir + "IN.ADI 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return false;
  std::string out;
  char buf[1024];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
         out.find(" is open in another program") != std::string::npos;
}

// kelvo-log exporting the logbook beside the pack: every live contact with
// its own remark (DL1AB, DL3AB, DL4AB and remarks 1, 3, 4), never a remark
// file of the packed logbook beside the old one; or refused.
bool KelvoLogExportSeesTheLogBookWhole(const std::string& dir) {
  const std::string cmd = "KELVO_HOME=" + dir + "home/ " KELVO_LOG_PROGRAM " export " + dir +
                          "LOG.KLV 2>" + dir + "export.err";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return false;
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  // Refused while the files are being replaced, with the reason.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
    const std::vector<std::uint8_t> err = FileBytes(dir + "export.err");
    return std::string(err.begin(), err.end()).find("a pack is in progress") != std::string::npos;
  }
  std::vector<std::string> records;
  for (std::size_t at = out.find("<EOH>"), end;
       at != std::string::npos && (end = out.find("<EOR>", at)) != std::string::npos; at = end + 5)
    records.push_back(out.substr(at, end - at));
  if (records.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i == 0 ? 1 : i + 2);
    if (records[i].find("<CALL:5>DL" + n + "AB") == std::string::npos ||
        records[i].find("<COMMENT:8>remark " + n) == std::string::npos)
      return false;
  }
  return true;
}

// While a pack runs, renames included, the logbook stays locked: a second
// program trying it before any of the pack's file steps is refused and
// changes nothing, by whatever name it reaches the logbook (the same name,
// another spelling, a symbolic or a hard link from another folder), and the
// pack ends as it would alone. A reader beside it reads the old logbook or
// the packed one, each with its own remarks.
TEST_F(PackLogBookTest, ASecondProgramIsRefusedAtEveryStepOfThePack) {
  for (int i = 1; i <= 4; ++i) {
    EntryForm form = Form(Numbered("DL", i) + "AB", "SSB", "14.200");
    form.remark = Numbered("remark ", i);
    SaveNew(form);
  }
  Delete(2);
  dir.Write("IN.ADI", std::string("<CALL:6>DL9ZZZ <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                  "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"));
  std::filesystem::create_directory(dir.File("alias"));
  std::filesystem::create_symlink("../LOG.KLV", dir.File("alias/SYM.KLV"));
  std::filesystem::create_hard_link(dir.File("LOG.KLV"), dir.File("alias/HARD.KLV"));
  std::vector<SecondProgram> programs = {{"kelvo-log export", KelvoLogExportSeesTheLogBookWhole}};
  for (const char* name : {"LOG.KLV", "log.klv", "alias/SYM.KLV", "alias/HARD.KLV"}) {
    const std::string n = name;
    programs.push_back({"another kelvo on " + n,
                        [n](const std::string& d) { return AnotherKelvoIsRefused(d, n); }});
    programs.push_back({"kelvo-log import into " + n,
                        [n](const std::string& d) { return KelvoLogImportIsRefused(d, n); }});
  }
  std::vector<std::string> admitted;
  std::int64_t steps = 0;
  WatchFileSteps([&](std::int64_t step) {
    steps = step;
    for (const SecondProgram& p : programs)
      if (!p.behaves(dir.Path()))
        admitted.push_back(p.who + (" before step " + std::to_string(step)));
  });
  const PackResult result = Pack();
  WatchFileSteps(nullptr);

  EXPECT_EQ(result, PackResult::Packed);
  EXPECT_GT(steps, 10);
  EXPECT_EQ(admitted, std::vector<std::string>{});
  ASSERT_TRUE(log.LogIsOpen());
  ASSERT_EQ(log.NextRecordNo(), 4);
  const char* calls[] = {"DL1AB", "DL3AB", "DL4AB"};
  const char* remarks[] = {"remark 1", "remark 3", "remark 4"};
  for (std::int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(CallOf(n), calls[n - 1]);
    EXPECT_EQ(RemarkOf(n), remarks[n - 1]);
  }
  EXPECT_FALSE(FileExists(dir.File("LOG.OPS")));
  EXPECT_FALSE(FileExists(dir.File("Temp.KLV")));
  EXPECT_FALSE(FileExists(dir.File("Temp.MEM")));
  // Still held by this program until it closes the logbook.
  EXPECT_TRUE(LogBookFile::OpenForWritingElsewhere(log.LogPath()));
  log.CloseLogBook();
  EXPECT_FALSE(LogBookFile::OpenForWritingElsewhere(log.LogPath()));
  EXPECT_FALSE(FileExists(dir.File("LOG.LCK")));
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

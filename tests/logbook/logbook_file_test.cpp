/*
 * Checks how LogBookFile keeps a logbook and its companion files on disk. The tests store contacts
 * through StoreQso, then look at the result from two sides: the raw bytes of the files, and what
 * ReadQso, ReadContact or Scan gives back. Many of them close the logbook, alter or damage its
 * files and open it again, so that the second open has only the disk to go by. The offsets rest on
 * one layout: a 750-byte header, then records of 125 bytes, each holding a reference to a slot in
 * a separate remark file. Opening must succeed before anything is stored, and contacts are
 * numbered from 1 without gaps.
 */
#include "logbook/logbook_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "logbook_test_support.h"

namespace kelvo {
namespace {

using test::Contact;
using test::FileBytes;

// The logbook lives in a directory of the test's own. Since dir_ is declared before log_, it is
// destroyed after it, and the directory outlasts the open logbook.
class LogBookFileTest : public ::testing::Test {
 protected:
  // May be called again after CloseLogBook on the same log_: the tests use this to see what an
  // open makes of changed files. The result is returned and not asserted, so each caller must
  // check it.
  bool Open(const std::string& name = "LOG1.KLV") {
    log_.SetLogPath(dir_.Path(), name);
    return log_.OpenLogBook(bands_, modes_, lists_);
  }
  // ASSERT_TRUE leaves only this helper, not the calling test, so a test runs on after a failed
  // store and may report further failures that follow from the first.
  void Store(const EntryForm& form, std::int32_t n, SyncMode sync = SyncMode::Now) {
    ASSERT_TRUE(log_.StoreQso(form, n, sync)) << form.call;
  }

  test::TempDir dir_;
  LogBookFile log_;
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
};

TEST_F(LogBookFileTest, NewLogBookIs750BytesAndTheFirstContactLandsAt750) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(log_.NextRecordNo(), 1);
  // The header takes the space of six 125-byte records, so contact n starts at 750 + (n - 1) *
  // 125, which is the same as (n + 5) * 125.
  EXPECT_EQ(FileBytes(dir_.Path() + "LOG1.KLV").size(), 750u);
  EXPECT_TRUE(FileExists(dir_.Path() + "LOG1.MEM"));

  Store(Contact("W1AW", "QSL via bureau"), 1);
  EXPECT_EQ(log_.NextRecordNo(), 2);
  EXPECT_EQ(log_.RecordBuffer().MemoRef, kRemarkUnassigned);  // buffer cleared
  std::vector<std::uint8_t> file = FileBytes(dir_.Path() + "LOG1.KLV");
  ASSERT_EQ(file.size(), 875u);
  EXPECT_EQ(test::Slice(file, 750, 5), (std::vector<std::uint8_t>{4, 'W', '1', 'A', 'W'}));
  EXPECT_EQ(test::Slice(file, 750 + 120, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));  // MemoRef 0

  // The remark file: one ShortStr[80] record.
  test::Fixture memo(81);
  // The length byte 14 comes first, then the text. The fixture's other 66 bytes are zero, so
  // comparing the whole file also checks that the unused rest of the slot is zeroed.
  memo.At(0, {14}).Text(1, "QSL via bureau");
  EXPECT_EQ(FileBytes(dir_.Path() + "LOG1.MEM"), memo.bytes);

  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 1));
  EXPECT_EQ(form.call, "W1AW");
  EXPECT_EQ(form.remark, "QSL via bureau");
  EXPECT_EQ(form.date, "070494");
}

TEST_F(LogBookFileTest, CheckLogBookNameRefusesBadNamesAndForeignFiles) {
  std::string good = dir_.Path() + "GOOD.KLV";
  test::Fixture valid(125);
  // The version stands here twice: as text with its length byte at 77, and as a six-byte real at
  // 82. The two altered copies below each spoil one of them, to show that both are checked.
  valid.At(77, {3}).Text(78, "3.0").At(82, {0x82, 0, 0, 0, 0, 0x40});
  test::WriteBytes(good, valid.bytes);
  std::string wrongReal = dir_.Path() + "REAL.KLV";
  test::WriteBytes(wrongReal, test::Fixture(valid).At(82, {0x81}).bytes);  // 1.5
  std::string wrongText = dir_.Path() + "TEXT.KLV";
  test::WriteBytes(wrongText, test::Fixture(valid).At(77, {3}).Text(78, "2.0").bytes);
  std::string shortFile = dir_.Path() + "SHORT.KLV";
  // Both version fields end by byte 87, so this 90-byte piece still holds them whole: it is
  // refused for its length, not for a wrong version.
  test::WriteBytes(shortFile, test::Slice(valid.bytes, 0, 90));

  const std::string invalidName = "Invalid LogBook Name~~Please ReEnter~";
  auto foreign = [](const std::string& p) { return p + "~~Is not a Valid Kelvo V3.0 File.~"; };
  struct Case {
    std::string path;
    bool passes;
    // A name with no file behind it passes, since it may become a new logbook. An existing file
    // must carry the right version marks. The bare directory path ends in a slash and so has no
    // file name.
    std::string text;
  } cases[] = {
      {good, true, ""},
      {dir_.Path() + "good.klv", true, ""},  // found without regard to case
      {dir_.Path() + "NEW.KLV", true, ""},
      {wrongReal, false, foreign(wrongReal)},
      {wrongText, false, foreign(wrongText)},
      {shortFile, false, foreign(shortFile)},
      {"", false, invalidName},
      {"A", false, invalidName},
      {dir_.Path(), false, invalidName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new notifier for each case, so that the count of notices starts from zero.
    RecordingNotifier notifier;
    EXPECT_EQ(CheckLogBookName(c.path, notifier), c.passes);
    if (c.passes) {
      EXPECT_TRUE(notifier.notices.empty());
    } else {
      ASSERT_EQ(notifier.notices.size(), 1u);
      EXPECT_EQ(notifier.notices[0], (Notice{"ERROR", c.text, 1024}));
    }
  }
}

TEST_F(LogBookFileTest, ChosenPathIsSplitAndACancelledDialogKeepsThePrevious) {
  RecordingNotifier notifier;
  // The dot in the directory and the space in the name check that the split falls at the last
  // slash and nowhere else.
  std::string chosen = dir_.Path() + "sub.dir/MY LOG.KLV";
  EXPECT_TRUE(log_.AcceptChosenPath(&chosen, notifier));
  EXPECT_EQ(log_.LogDirectory(), dir_.Path() + "sub.dir/");
  EXPECT_EQ(log_.LogFileName(), "MY LOG.KLV");
  EXPECT_TRUE(log_.AcceptChosenPath(nullptr, notifier));
  EXPECT_EQ(log_.LogFileName(), "MY LOG.KLV");
  // At start-up nothing is chosen yet: the check fails and asks again.
  LogBookFile fresh;
  EXPECT_FALSE(fresh.AcceptChosenPath(nullptr, notifier));
  // The notifier is shared by all three calls, so a count of one also shows that the two accepted
  // calls gave no notice.
  EXPECT_EQ(notifier.notices.size(), 1u);
}

TEST_F(LogBookFileTest, RemarkSlotsAreKeptAbandonedAndAppended) {
  ASSERT_TRUE(Open());
  Store(Contact("W1AW", "first"), 1);
  Store(Contact("K1ABC"), 2);
  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 2));
  // A contact stored without a remark takes no slot, which is why the remark file still has a
  // single record further down.
  EXPECT_EQ(log_.RecordBuffer().MemoRef, kNoRemark);

  // Emptying the remark abandons slot 0; the file keeps it.
  ASSERT_TRUE(log_.ReadQso(form, 1));
  form.remark = "";
  Store(form, 1);
  ASSERT_TRUE(log_.ReadQso(form, 1));
  EXPECT_EQ(log_.RecordBuffer().MemoRef, kNoRemark);
  EXPECT_EQ(log_.MemoRecordCount(), 1);

  // A remark typed again later takes a new slot.
  form.remark = "second";
  Store(form, 1);
  ASSERT_TRUE(log_.ReadQso(form, 1));
  EXPECT_EQ(log_.RecordBuffer().MemoRef, 1);
  EXPECT_EQ(form.remark, "second");
  EXPECT_EQ(log_.MemoRecordCount(), 2);

  // A changed remark overwrites its own slot, even when another contact was
  // read into the shared buffer meanwhile.
  form.remark = "third";
  // Reading contact 2 puts kNoRemark into the shared buffer. If the store took the slot from
  // there, contact 1 would get a new slot 2 instead of keeping slot 1.
  EntryForm other;
  ASSERT_TRUE(log_.ReadQso(other, 2));
  Store(form, 1);
  EXPECT_EQ(log_.MemoRecordCount(), 2);
  ASSERT_TRUE(log_.ReadQso(form, 1));
  EXPECT_EQ(form.remark, "third");
  EXPECT_EQ(log_.RecordBuffer().MemoRef, 1);
  ASSERT_TRUE(log_.ReadQso(other, 2));
  EXPECT_EQ(other.remark, "");
}

// A remark file shorter than its contacts' references (copied in part, cut
// short) is told at open, and new remarks go after the highest slot any
// contact refers to: no old contact shows a remark of another.
TEST_F(LogBookFileTest, ShortRemarkFileIsToldAndNewRemarksGoAfterEveryReference) {
  ASSERT_TRUE(Open());
  for (int i = 1; i <= 4; ++i)
    Store(Contact(test::Numbered("DL", i) + "AB", test::Numbered("r", i)), i);
  Store(Contact("DL5AB"), 5);
  log_.CloseLogBook();
  // Slots 0 and 1 stay whole and 30 bytes of slot 2 remain. A slot cut short counts as missing.
  std::filesystem::resize_file(dir_.Path() + "LOG1.MEM", 2 * kMemoRecordSize + 30);

  ASSERT_TRUE(Open());
  // The highest reference is slot 3, which calls for four records. Two whole ones are left, so two
  // are missing.
  EXPECT_EQ(log_.MissingRemarks(), 2);
  // Contact 6 is stored before contact 5, so it takes slot 4, the first after the highest
  // reference, and contact 5 takes slot 5.
  Store(Contact("DL6AB", "new six"), 6);
  EntryForm five = Contact("DL5AB", "new five");
  Store(five, 5);
  const struct {
    std::int32_t n;
    const char* remark;
    std::int32_t slot;
  } expected[] = {{1, "r1", 0}, {2, "r2", 1},       {3, "", 2},
                  {4, "", 3},   {5, "new five", 5}, {6, "new six", 4}};
  for (const auto& e : expected) {
    QsoRecord rec;
    std::string remark;
    ASSERT_TRUE(log_.ReadContact(e.n, rec, remark));
    EXPECT_EQ(remark, e.remark) << e.n;
    EXPECT_EQ(rec.MemoRef, e.slot) << e.n;
    EXPECT_EQ(log_.RemarkLost(rec.MemoRef), e.n == 3 || e.n == 4) << e.n;
  }
  log_.CloseLogBook();
  ASSERT_TRUE(Open());
  // The new remarks stretched the file to six records, slots 0 to 5, so every reference now lies
  // within it and nothing counts as missing any more.
  EXPECT_EQ(log_.MissingRemarks(), 0);
  EXPECT_EQ(log_.MemoRecordCount(), 6);
}

TEST_F(LogBookFileTest, ReadContactLeavesTheSharedBuffersAlone) {
  ASSERT_TRUE(Open());
  Store(Contact("W1AW", "one"), 1);
  Store(Contact("K1ABC", "two"), 2);
  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 1));
  // ReadContact fills only the caller's record and remark. A contact being edited in the shared
  // buffers is therefore not disturbed by looking up another one.
  QsoRecord rec;
  std::string remark;
  ASSERT_TRUE(log_.ReadContact(2, rec, remark));
  EXPECT_EQ(rec.Call, "K1ABC");
  EXPECT_EQ(remark, "two");
  EXPECT_EQ(log_.RecordBuffer().Call, "W1AW");
  EXPECT_EQ(log_.RemarkBuffer(), "one");
  EXPECT_FALSE(log_.ReadContact(3, rec, remark));
}

TEST_F(LogBookFileTest, RecentCallIndexHoldsTheLast2001Contacts) {
  struct Case {
    int contacts;
    std::int32_t first;
  } cases[] = {{0, 0}, {1, 1}, {2001, 1}, {2002, 2}, {5000, 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contacts);
    test::TempDir dir;
    LogBookFile log;
    log.SetLogPath(dir.Path(), "IDX.KLV");
    ASSERT_TRUE(log.OpenLogBook(bands_, modes_, lists_));
    for (int i = 1; i <= c.contacts; ++i) {
      EntryForm f = Contact(test::Numbered("AB", i) + "XYZ");
      if (i % 7 == 0) f.recFlags = 1;  // deleted contacts are indexed too
      ASSERT_TRUE(log.StoreQso(f, i, SyncMode::Deferred));
    }
    // Closing and opening again makes the index come from the file, not from what the stores may
    // have added to it in memory.
    log.CloseLogBook();
    ASSERT_TRUE(log.OpenLogBook(bands_, modes_, lists_));
    const auto& calls = log.RecentCalls().Calls();
    if (c.contacts == 0) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(c.contacts - c.first + 1));
    EXPECT_EQ(calls.front().number, c.first);
    EXPECT_EQ(calls.back().number, c.contacts);
    // Keys are the first six characters of the call: contact 5000, AB5000XYZ, is indexed as
    // AB5000, while AB1XYZ fits whole.
    EXPECT_EQ(calls.back().key, (test::Numbered("AB", c.contacts) + "XYZ").substr(0, 6));
  }
}

TEST_F(LogBookFileTest, DeletedIsBitZeroOfTheFlagsOnly) {
  ASSERT_TRUE(Open());
  // 254 has every bit set except bit zero, 255 has that one too, so the pair differs in the
  // deleted bit alone.
  for (int flags : {254, 255}) {
    EntryForm f = Contact(test::Numbered("F", flags));
    f.recFlags = static_cast<std::uint8_t>(flags);
    Store(f, log_.NextRecordNo());
  }
  QsoBytes raw;
  ASSERT_TRUE(log_.ReadRawQso(raw, 1));
  // The flags are the last byte of the 125-byte record. The other seven bits must come back as
  // they were stored, even though Deleted() ignores them.
  EXPECT_EQ(raw[124], 254);
  EXPECT_FALSE(DecodeQsoRecord(raw).Deleted());
  ASSERT_TRUE(log_.ReadRawQso(raw, 2));
  EXPECT_EQ(raw[124], 255);
  EXPECT_TRUE(DecodeQsoRecord(raw).Deleted());
}

TEST(CompanionNameTest, LastThreeCharactersAreReplaced) {
  struct Case {
    const char* name;
    const char* ext;
    const char* companion;
  } cases[] = {{"LOG1.KLV", "MEM", "LOG1.MEM"},
               {"LOG1.KLV", "CSU", "LOG1.CSU"},
               {"LOG1.KLV", "ZSU", "LOG1.ZSU"},
               {"LOG1", "MEM", "LMEM"},
               {"AB", "MEM", "MEM"},
               {"log.klv", "MEM", "log.MEM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompanionName(c.name, c.ext), c.companion);
  }
  LogBookFile log;
  log.SetLogPath("/d/", "LOG1.KLV");
  EXPECT_EQ(log.CompanionPath("ZSU"), "/d/LOG1.ZSU");
}

TEST_F(LogBookFileTest, NamesAreFoundWithoutRegardToCase) {
  ASSERT_TRUE(Open("log1.klv"));
  Store(Contact("W1AW", "hello"), 1);
  log_.CloseLogBook();
  // Files copied from elsewhere often come in lower case.
  std::filesystem::rename(dir_.Path() + "log1.MEM", dir_.Path() + "log1.mem");
  // The name asked for matches neither file in case. The logbook must be found as log1.klv and its
  // remarks as log1.mem, or the remark would read empty and a new file would appear beside them.
  ASSERT_TRUE(Open("LOG1.KLV"));
  EXPECT_EQ(log_.NextRecordNo(), 2);
  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 1));
  EXPECT_EQ(form.remark, "hello");
  // No file of another spelling beside them.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.Path())) {
    ++files;
    EXPECT_TRUE(e.path().filename() == "log1.klv" || e.path().filename() == "log1.mem") << e.path();
  }
  EXPECT_EQ(files, 2u);
}

// The lock is the logbook file's own: a second writer is refused by any
// name that reaches the file, and finds it free once the first has closed.
TEST_F(LogBookFileTest, ASecondWriterIsRefusedByWhateverNameItComesBy) {
  ASSERT_TRUE(Open("LOG1.KLV"));
  Store(Contact("W1AW", "first"), 1);
  std::filesystem::create_directory(dir_.Path() + "alias");
  // The target of a symbolic link is resolved from the folder that holds the link, hence the
  // "../". The hard link made next is a second name for the same file with no link to follow, so
  // comparing resolved paths would not catch it.
  std::filesystem::create_symlink("../LOG1.KLV", dir_.Path() + "alias/LOG1.KLV");
  std::filesystem::create_hard_link(dir_.Path() + "LOG1.KLV", dir_.Path() + "alias/HARD.KLV");
  const std::vector<std::uint8_t> before = FileBytes(dir_.Path() + "LOG1.KLV");
  const struct {
    const char* dir;
    const char* name;
  } names[] = {{"", "LOG1.KLV"}, {"", "log1.klv"}, {"alias/", "LOG1.KLV"}, {"alias/", "HARD.KLV"}};
  for (const auto& n : names) {
    LogBookFile second;
    second.SetLogPath(dir_.Path() + n.dir, n.name);
    // Opening fills the tables it is given, so each attempt gets its own and the fixture's stay as
    // log_ left them.
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    EXPECT_FALSE(second.OpenLogBook(bands, modes, lists)) << n.dir << n.name;
    EXPECT_EQ(second.LastOpenFailure(), OpenFailure::Locked) << n.dir << n.name;
    EXPECT_TRUE(LogBookFile::OpenForWritingElsewhere(dir_.Path() + n.dir + n.name));
  }
  EXPECT_EQ(FileBytes(dir_.Path() + "LOG1.KLV"), before);
  log_.CloseLogBook();
  for (const auto& n : names) {
    LogBookFile second;
    second.SetLogPath(dir_.Path() + n.dir, n.name);
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    // This must be asked before second opens the logbook and takes the lock itself. The lock goes
    // when second is destroyed at the end of the turn, which lets the next name open the same
    // file.
    EXPECT_FALSE(LogBookFile::OpenForWritingElsewhere(dir_.Path() + n.dir + n.name));
    EXPECT_TRUE(second.OpenLogBook(bands, modes, lists)) << n.dir << n.name;
  }
}

// Nothing is written through a link out of the logbook's folder: a
// companion that is one, or a logbook that is a link to nothing, refuses
// the open and names the link; a link within the folder is followed, and a
// logbook that is a link is the file it leads to, companions included.
TEST_F(LogBookFileTest, LinksOutOfTheFolderAreRefusedAndNamed) {
  namespace fs = std::filesystem;
  // box is the logbook's folder. victim lies beside it and stands for files that no open or store
  // may touch.
  const std::string box = dir_.Path() + "box/", victim = dir_.Path() + "victim/";
  const struct {
    const char* what;
    const char* link;
    const char* to;
    bool opens;
    const char* named;
  } cases[] = {
      {"statistics stamp out of the folder", "LOG1.SST", "../victim/one", false, "LOG1.SST"},
      {"remark file out of the folder", "LOG1.MEM", "../victim/two", false, "LOG1.MEM"},
      {"marker out of the folder", "LOG1.OPS", "../victim/one", false, "LOG1.OPS"},
      {"remark file to nothing", "LOG1.MEM", "gone.mem", false, "LOG1.MEM"},
      {"logbook to nothing", "LOG1.KLV", "../victim/none.klv", false, "LOG1.KLV"},
      {"remark file within the folder", "LOG1.MEM", "other.mem", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both folders are made anew for each case, so that no link or companion of the case before is
    // met.
    fs::remove_all(box);
    fs::remove_all(victim);
    fs::create_directory(box);
    fs::create_directory(victim);
    test::WriteBytes(victim + "one", {'1'});
    test::WriteBytes(victim + "two", {'2'});
    test::WriteBytes(box + "other.mem", {});
    // The link text is stored as given and resolved from box, so "../victim/one" leaves the folder
    // while "other.mem" stays in it.
    fs::create_symlink(c.to, box + c.link);
    LogBookFile log;
    log.SetLogPath(box, "LOG1.KLV");
    ASSERT_EQ(log.OpenLogBook(bands_, modes_, lists_), c.opens);
    if (c.opens) {
      ASSERT_TRUE(log.StoreQso(Contact("W1AW", "a remark"), 1));
      log.CloseLogBook();
      // The remark went through the link into the file it leads to, which was empty before.
      EXPECT_GT(fs::file_size(box + "other.mem"), 0u);
    } else {
      EXPECT_EQ(log.LastOpenFailure(), OpenFailure::Link);
      EXPECT_EQ(log.RefusedLink(), c.named);
      EXPECT_NE(OpenFailureText(log.LogPath(), OpenFailure::Link, log.RefusedLink()).find(c.named),
                std::string::npos);
    }
    EXPECT_EQ(FileBytes(victim + "one"), std::vector<std::uint8_t>{'1'});
    EXPECT_EQ(FileBytes(victim + "two"), std::vector<std::uint8_t>{'2'});
    // Still two entries: the dangling logbook link did not cause victim/none.klv to be created.
    EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 2);
  }
  // A logbook reached through a link is the file it leads to.
  fs::remove_all(box);
  fs::create_directory(box);
  ASSERT_TRUE(Open("LOG1.KLV"));
  Store(Contact("W1AW", "real"), 1);
  log_.CloseLogBook();
  fs::create_symlink("../LOG1.KLV", box + "ALIAS.KLV");
  LogBookFile alias;
  alias.SetLogPath(box, "ALIAS.KLV");
  ASSERT_TRUE(alias.OpenLogBook(bands_, modes_, lists_));
  // The path becomes that of the real file, and companion names are formed from it. This is why a
  // logbook may be a link out of the folder while a companion may not.
  EXPECT_EQ(alias.LogPath(), fs::canonical(dir_.Path() + "LOG1.KLV").string());
  EntryForm form;
  ASSERT_TRUE(alias.ReadQso(form, 1));
  EXPECT_EQ(form.remark, "real");
  alias.CloseLogBook();
  EXPECT_FALSE(fs::exists(box + "ALIAS.MEM"));
}

// Two logbooks whose names differ only in case are two logbooks: each has
// its own companions and its own lock.
TEST_F(LogBookFileTest, LogBooksDifferingOnlyInCaseKeepTheirOwnCompanions) {
  namespace fs = std::filesystem;
  // "b.klv" made apart and moved in beside "B.KLV", as a copy would be.
  for (const auto& [folder, name, remark] :
       {std::tuple{"", "B.KLV", "upper"}, std::tuple{"apart/", "b.klv", "lower"}}) {
    fs::create_directories(dir_.Path() + folder);
    LogBookFile log;
    log.SetLogPath(dir_.Path() + folder, name);
    ASSERT_TRUE(log.OpenLogBook(bands_, modes_, lists_));
    ASSERT_TRUE(log.StoreQso(Contact("W1AW", remark), 1));
    log.CloseLogBook();
  }
  // Had b.klv been opened here while only B.KLV existed, the search without regard to case would
  // have found B.KLV, and there would be no second logbook.
  for (const char* name : {"b.klv", "b.MEM"})
    fs::rename(dir_.Path() + "apart/" + name, dir_.Path() + name);
  // Leaves the marker B.OPS, as if an import into B.KLV had been broken off. There is no b.OPS, so
  // a search that ignored case would wrongly give this one to b.klv.
  ASSERT_TRUE(BeginLogOperation(dir_.Path() + "B.KLV", kOperationImport, "IN.ADI"));

  LogBookFile upper, lower;
  upper.SetLogPath(dir_.Path(), "B.KLV");
  lower.SetLogPath(dir_.Path(), "b.klv");
  ASSERT_TRUE(upper.OpenLogBook(bands_, modes_, lists_));
  ASSERT_TRUE(lower.OpenLogBook(bands_, modes_, lists_)) << "a lock of its own";
  EXPECT_TRUE(upper.Interrupted().has_value());
  EXPECT_FALSE(lower.Interrupted().has_value()) << "B.OPS is not b.klv's";
  for (const auto& [log, remark] : {std::pair{&upper, "upper"}, std::pair{&lower, "lower"}}) {
    EntryForm form;
    ASSERT_TRUE(log->ReadQso(form, 1));
    EXPECT_EQ(form.remark, remark);
    form.remark = std::string(remark) + " again";
    ASSERT_TRUE(log->StoreQso(form, 2));
  }
  // Checked only after both have stored, so that a write by one into the other's files would show.
  // A shared remark file would also hold more than two records.
  for (const auto& [log, remark] : {std::pair{&upper, "upper"}, std::pair{&lower, "lower"}}) {
    EntryForm form;
    ASSERT_TRUE(log->ReadQso(form, 2));
    EXPECT_EQ(form.remark, std::string(remark) + " again");
    EXPECT_EQ(log->MemoRecordCount(), 2);
  }
}

TEST_F(LogBookFileTest, OpeningReplacesTheTablesWithTheLogBooksOwn) {
  ASSERT_TRUE(Open());
  modes_.Name(4) = "PSK";
  bands_.Row(13) = {"QO", "Q", "Q"};
  ASSERT_TRUE(WriteHeaderRecord(log_.LogPath(), 0, bands_, modes_));
  ASSERT_TRUE(WriteHeaderRecord(log_.LogPath(), 3, bands_, modes_));
  log_.CloseLogBook();
  // The tables in memory go back to their defaults, so the values found after the open can only
  // have come from the header records written above.
  SetDefaultBands(bands_);
  SetDefaultModes(modes_);
  ASSERT_TRUE(Open());
  EXPECT_EQ(modes_.Name(4), "PSK");
  // The name lists are filled from the tables just read, not from the defaults.
  EXPECT_EQ(lists_.Mode(4), "PSK");
  EXPECT_EQ(lists_.Band(13), "QO");
}

TEST_F(LogBookFileTest, DamagedFilesReadWithoutHarm) {
  ASSERT_TRUE(Open());
  Store(Contact("W1AW", "kept"), 1);
  Store(Contact("K1ABC"), 2);
  Store(Contact("N1XYZ"), 3);
  log_.CloseLogBook();

  std::vector<std::uint8_t> file = FileBytes(dir_.Path() + "LOG1.KLV");
  // Contact n starts at (n + 5) * 125, and its first byte is the length of the call. The length
  // 250 must be cut to the 13 characters the field can hold, as checked below.
  file[7 * 125 + 0] = 250;   // contact 2: call length beyond its field
  file[8 * 125 + 120] = 99;  // contact 3: remark slot 99, beyond the file
  // The slot is four bytes, lowest first. Contact 3 was stored without a remark and held kNoRemark
  // here, so the upper three must be cleared for the value to be 99.
  file[8 * 125 + 121] = file[8 * 125 + 122] = file[8 * 125 + 123] = 0;
  file.insert(file.end(), 60, 0xEE);  // half a record at the end
  test::WriteBytes(dir_.Path() + "LOG1.KLV", file);

  ASSERT_TRUE(Open());
  // After the header there are 435 bytes, which is three whole records and 60 bytes over. Only
  // whole records count.
  EXPECT_EQ(log_.NextRecordNo(), 4);
  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 2));
  EXPECT_EQ(form.call.size(), 13u);
  ASSERT_TRUE(log_.ReadQso(form, 3));
  EXPECT_EQ(form.remark, "");
  EXPECT_FALSE(log_.ReadQso(form, 4));  // the half record is no contact
  EXPECT_EQ(form.call, "N1XYZ");        // the buffer kept contact 3

  // The next contact replaces the half record.
  Store(Contact("AA1A"), 4);
  // 1250 bytes are the header and four contacts: contact 4 was written at its own offset, over the
  // 60 stray bytes and not after them.
  EXPECT_EQ(FileBytes(dir_.Path() + "LOG1.KLV").size(), 10u * 125);
  // Contact 3 with its broken remark slot gets a fresh one when a remark is
  // typed, after the slot it referred to (a remark the file may have lost).
  EXPECT_EQ(log_.MissingRemarks(), 99);
  ASSERT_TRUE(log_.ReadQso(form, 3));
  form.remark = "new";
  Store(form, 3);
  ASSERT_TRUE(log_.ReadQso(form, 3));
  EXPECT_EQ(form.remark, "new");
  // The file held one record, slot 0, so slots 1 to 99 were the 99 missing ones. Slot 99 counts as
  // taken, and the new remark goes to 100.
  EXPECT_EQ(log_.RecordBuffer().MemoRef, 100);
}

TEST_F(LogBookFileTest, LogBookCutInsideItsHeaderIsCompleted) {
  ASSERT_TRUE(Open());
  log_.CloseLogBook();
  std::vector<std::uint8_t> file = FileBytes(dir_.Path() + "LOG1.KLV");
  // Keeps the first header record and 40 bytes of the second. The open must fill up the header to
  // 750 bytes, or contact 1 would not land at its fixed offset.
  test::WriteBytes(dir_.Path() + "LOG1.KLV", test::Slice(file, 0, 125 + 40));
  ASSERT_TRUE(Open());
  EXPECT_EQ(log_.NextRecordNo(), 1);
  Store(Contact("W1AW"), 1);
  std::vector<std::uint8_t> now = FileBytes(dir_.Path() + "LOG1.KLV");
  ASSERT_EQ(now.size(), 875u);
  EXPECT_EQ(test::Slice(now, 0, 750), test::Slice(file, 0, 750));
}

TEST_F(LogBookFileTest, ScannerGivesEveryContactWithItsRemark) {
  ASSERT_TRUE(Open());
  for (int i = 1; i <= 5000; ++i)
    Store(Contact(test::Numbered("S", i), i % 3 == 0 ? test::Numbered("r", i) : ""), i,
          SyncMode::Deferred);
  // An edited early remark moves to a late slot: the window must follow it.
  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 1));
  form.remark = "late";
  // The 1666 remarks so far fill slots 0 to 1665, so contact 1 now refers to slot 1666 while
  // contact 3 still has slot 0. The scan has to jump back.
  Store(form, 1);

  QsoScanner scan = log_.Scan(1);
  std::int32_t expected = 1;
  while (scan.Next()) {
    ASSERT_EQ(scan.Number(), expected);
    QsoRecord rec;
    std::string remark;
    // ReadContact fetches each contact singly and serves as the measure for what the scanner
    // gives.
    ASSERT_TRUE(log_.ReadContact(expected, rec, remark));
    ASSERT_EQ(scan.Record(), rec) << expected;
    ASSERT_EQ(scan.Remark(), remark) << expected;
    ++expected;
  }
  // The loop also ends if Next() gives up early, so only this count shows that all 5000 contacts
  // were reached.
  EXPECT_EQ(expected, 5001);
  QsoScanner tail = log_.Scan(4999);
  ASSERT_TRUE(tail.Next());
  EXPECT_EQ(tail.Number(), 4999);
  ASSERT_TRUE(tail.Next());
  EXPECT_FALSE(tail.Next());
}

}  // namespace
}  // namespace kelvo

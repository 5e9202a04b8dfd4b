// A contact that cannot be written is reported as not stored and leaves
// the logbook as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "logbook/logbook_file.h"
#include "logbook/logbook_names.h"
#include "logbook_test_support.h"
#include "tests/support/disk_full.h"
#include "tests/support/immutable_file.h"

namespace kelvo {
namespace {

using test::Contact;
using test::FileBytes;

using test::DiskFull;
using test::MakeUnwritable;
using test::SetImmutable;

// Each test starts with one stored contact, number 1, whose remark takes slot 0 of the remark
// file. dir_ is declared before log_, so the logbook is destroyed before its directory.
class StoreFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetLogPath(dir_.Path(), "LOG1.KLV");
    ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
    ASSERT_TRUE(log_.StoreQso(Contact("W1AW", "first remark"), 1));
  }
  // An immutable file cannot be deleted, so the flag has to go before dir_ removes the directory.
  void TearDown() override {
    SetImmutable(log_.LogPath(), false);
    SetImmutable(log_.CompanionPath("MEM"), false);
  }

  test::TempDir dir_;
  LogBookFile log_;
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
};

TEST_F(StoreFailureTest, FullDiskStoresNothingAndKeepsTheCount) {
  std::vector<std::uint8_t> logBefore = FileBytes(log_.LogPath());
  std::vector<std::uint8_t> memoBefore = FileBytes(log_.CompanionPath("MEM"));
  {
    // The limit equals the current logbook size, so not even one more record fits. Since the
    // remark does fit, the failed store has to leave no trace of it, which the comparison of the
    // remark files checks. The limit ends with this block.
    test::DiskFull full(logBefore.size());
    // The remark still fits into the smaller remark file; the contact does not.
    EXPECT_FALSE(log_.StoreQso(Contact("K1ABC", "second remark"), 2));
    // With deferred syncing the failure must still be returned by this call, not at some later
    // sync.
    EXPECT_FALSE(log_.StoreQso(Contact("K1ABC"), 2, SyncMode::Deferred));
  }
  EXPECT_EQ(log_.NextRecordNo(), 2);
  EXPECT_EQ(FileBytes(log_.LogPath()), logBefore);
  EXPECT_EQ(FileBytes(log_.CompanionPath("MEM")), memoBefore);
  // With room again the same contact goes in as contact 2, remark in slot 1.
  ASSERT_TRUE(log_.StoreQso(Contact("K1ABC", "second remark"), 2));
  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 2));
  EXPECT_EQ(form.remark, "second remark");
  EXPECT_EQ(log_.RecordBuffer().MemoRef, 1);
}

TEST_F(StoreFailureTest, ABatchThatDoesNotFitKeepsTheContactsThatReachedTheFile) {
  const std::size_t logBefore = FileBytes(log_.LogPath()).size();
  const std::vector<std::uint8_t> memoBefore = FileBytes(log_.CompanionPath("MEM"));
  for (int n = 2; n <= 5; ++n)
    ASSERT_TRUE(log_.StoreQso(Contact("K1ABC", n == 4 ? "a remark" : ""), n, SyncMode::Batched));
  EXPECT_EQ(log_.NextRecordNo(), 6);
  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 4));  // read before it reaches the file
  EXPECT_EQ(form.remark, "a remark");
  EXPECT_EQ(FileBytes(log_.LogPath()).size(), logBefore);
  {
    test::DiskFull full(logBefore + 2 * kQsoRecordSize + 10);
    EXPECT_FALSE(log_.SyncLogBook());
  }
  // Contacts 2 and 3 reached the file whole; the remark of the lost
  // contact 4 was written before them, as remarks always are.
  EXPECT_EQ(log_.NextRecordNo(), 4);
  EXPECT_EQ(FileBytes(log_.LogPath()).size(), logBefore + 2 * kQsoRecordSize);
  EXPECT_FALSE(log_.SyncLogBook());  // counted contacts were lost: until the next open
  ASSERT_TRUE(log_.StoreQso(Contact("K1ABC", "second remark"), 4));
  ASSERT_TRUE(log_.ReadQso(form, 4));
  EXPECT_EQ(form.remark, "second remark");
  EXPECT_GT(FileBytes(log_.CompanionPath("MEM")).size(), memoBefore.size());
}

TEST_F(StoreFailureTest, ReadOnlyLogBookIsReadButNothingIsStored) {
  // The logbook is reopened after both files lose write access, so that OpenLogBook meets them in
  // that state.
  log_.CloseLogBook();
  std::vector<std::uint8_t> before = FileBytes(log_.LogPath());
  if (!MakeUnwritable(log_.LogPath()) || !MakeUnwritable(log_.CompanionPath("MEM")))
    GTEST_SKIP() << "this file system cannot make a file unwritable for the superuser";
  ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
  EXPECT_TRUE(log_.ReadOnly());
  EntryForm form;
  ASSERT_TRUE(log_.ReadQso(form, 1));
  EXPECT_EQ(form.remark, "first remark");
  form.name = "Changed";
  EXPECT_FALSE(log_.StoreQso(form, 1));
  EXPECT_FALSE(log_.StoreQso(Contact("K1ABC"), 2));
  EXPECT_EQ(log_.NextRecordNo(), 2);
  EXPECT_EQ(FileBytes(log_.LogPath()), before);
}

// With one contact stored, 1 would replace it and 2 would append; 3 would leave a gap.
TEST_F(StoreFailureTest, NumbersOutsideTheLogBookAreRefused) {
  for (std::int32_t n : {0, -1, 3, 100}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(log_.StoreQso(Contact("K1ABC"), n));
  }
  EXPECT_EQ(log_.NextRecordNo(), 2);
}

TEST(StoreFailureTextTest, NamesTheLogBook) {
  std::string text = StoreFailureText("/home/op/LOG1.KLV");
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("/home/op/LOG1.KLV~~", 0), 0u);
  EXPECT_EQ(text.back(), '~');
}

}  // namespace
}  // namespace kelvo

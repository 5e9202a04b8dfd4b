// A logbook file of more records than contact numbers reach is refused
// before anything counts its contacts; one at the limit opens and takes no
// further contact.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "logbook/header_records.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_names.h"
#include "logbook_test_support.h"

namespace kelvo {
namespace {

class LogBookLimitsTest : public ::testing::Test {
 protected:
  // A valid header followed by `contacts` zero records, as a sparse file.
  bool MakeSparse(const std::string& name, std::int64_t contacts) {
    // Opening and closing a new logbook writes a genuine header, so that a test meets the size
    // limit and not the version check.
    LogBookFile file;
    file.SetLogPath(dir_.Path(), name);
    if (!file.OpenLogBook(bands_, modes_, lists_)) return false;
    file.CloseLogBook();
    std::error_code ec;
    // Growing a file this way fills it with zeros. The sum is done in 64 bits: 2^31 contacts need
    // (2147483648 + 6) * 125 bytes, about 268 GB, which is why the file must be sparse. An error
    // here leads the tests to skip.
    std::filesystem::resize_file(dir_.File(name), (kHeaderRecords + contacts) * kQsoRecordSize, ec);
    return !ec;
  }

  test::TempDir dir_;
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
};

TEST_F(LogBookLimitsTest, FileOfTwoToTheThirtyFirstContactRecordsIsRefusedWithANotice) {
  // Contact numbers are signed 32-bit integers, and 2^31 is one more than the largest of them.
  if (!MakeSparse("HUGE.KLV", std::int64_t{1} << 31))
    GTEST_SKIP() << "no sparse file of 2^31 records here";
  const std::string path = dir_.File("HUGE.KLV");
  RecordingNotifier notifier;
  EXPECT_FALSE(CheckLogBookName(path, notifier));
  EXPECT_EQ(notifier.notices,
            (std::vector<Notice>{{"ERROR",
                                  path + "~~Holds Too Many Records: a LogBook Holds~At Most "
                                         "2147483646 Contacts.~It Was Not Opened.~",
                                  1024}}));
  // Opening has to refuse the file by itself as well, without relying on the name check before it.
  LogBookFile log;
  log.SetLogPath(dir_.Path(), "HUGE.KLV");
  EXPECT_FALSE(log.OpenLogBook(bands_, modes_, lists_));
  EXPECT_EQ(log.LastOpenFailure(), OpenFailure::TooLarge);
  EXPECT_FALSE(log.LogIsOpen());
  EXPECT_EQ(OpenFailureText(path, OpenFailure::TooLarge), TooManyContactsText(path));
}

TEST_F(LogBookLimitsTest, LogBookAtTheLimitOpensButTakesNoFurtherContact) {
  if (!MakeSparse("FULL.KLV", kMaxContacts)) GTEST_SKIP() << "no sparse file this large here";
  LogBookFile log;
  log.SetLogPath(dir_.Path(), "FULL.KLV");
  ASSERT_TRUE(log.OpenLogBook(bands_, modes_, lists_));
  // The next number is 2147483647, the last that fits. One more contact would push it out of
  // range, so the limit lies one below.
  EXPECT_EQ(log.NextRecordNo(), kMaxContacts + 1);
  EXPECT_EQ(log.RecentCalls().Calls().back().number, kMaxContacts);
  const auto size = std::filesystem::file_size(dir_.File("FULL.KLV"));
  EXPECT_FALSE(log.StoreQso(test::Contact("DL1AA"), log.NextRecordNo()));
  // A refused store must leave no trace: file size and next number stay as they were.
  EXPECT_EQ(std::filesystem::file_size(dir_.File("FULL.KLV")), size);
  EXPECT_EQ(log.NextRecordNo(), kMaxContacts + 1);
}

}  // namespace
}  // namespace kelvo

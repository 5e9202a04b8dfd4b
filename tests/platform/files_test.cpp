#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/disk_full.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void Touch(const std::string& name, const std::string& content = "") {
    // The stream is a temporary, so the file is closed and its content written out before Touch
    // returns.
    std::ofstream(dir_ + name) << content;
  }
  test::TempDir temp_;
  // Initialised from temp_, which therefore has to be declared first.
  const std::string dir_ = temp_.Path();
};

TEST_F(FilesTest, NamesMatchWithoutRegardToCase) {
  Touch("log1.mem", "x");
  EXPECT_EQ(ResolvePath(dir_, "LOG1.MEM"), dir_ + "log1.mem");
  EXPECT_TRUE(FileExists(dir_ + "Log1.Mem"));
  // A file that does not exist keeps the name as given.
  EXPECT_EQ(ResolvePath(dir_, "NEW.KLV"), dir_ + "NEW.KLV");
  EXPECT_FALSE(FileExists(dir_ + "NEW.KLV"));
}

TEST_F(FilesTest, TwoPathsNameOneFileByNameWithoutCaseOrByIdentity) {
  Touch("LOG.KLV", "x");
  Touch("OTHER.KLV", "x");
  std::filesystem::create_directory(dir_ + "sub");
  Touch("sub/LOG.KLV", "x");
  std::filesystem::create_symlink(dir_ + "LOG.KLV", dir_ + "sub/link");
  std::filesystem::create_hard_link(dir_ + "LOG.KLV", dir_ + "sub/hard");
  struct Case {
    std::string other;
    bool same;
  };
  const Case cases[] = {
      {dir_ + "LOG.KLV", true},        {dir_ + "log.klv", true},  // a name in another case
      {dir_ + "sub/../Log.Klv", true},  // the same directory by another path
      {dir_ + "sub/link", true},        // a link to it
      {dir_ + "sub/hard", true},        // a second name of the file
      {dir_ + "OTHER.KLV", false},     {dir_ + "sub/LOG.KLV", false},  // the same name elsewhere
      {dir_ + "LOG.KL", false},        {dir_, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NamesSameFile(dir_ + "LOG.KLV", c.other), c.same) << c.other;
  // A file not made yet is named by its name in any case.
  EXPECT_TRUE(NamesSameFile(dir_ + "LOG.OPS", dir_ + "sub/../log.ops"));
  EXPECT_FALSE(NamesSameFile(dir_ + "LOG.OPS", dir_ + "sub/log.ops"));
}

TEST_F(FilesTest, RecordFileReadsAndWritesByNumber) {
  RecordFile f;
  ASSERT_TRUE(f.Open(dir_ + "R.DAT", 4, RecordFile::Mode::CreateOrOpen));
  std::vector<std::uint8_t> a = {1, 2, 3, 4}, b = {5, 6, 7, 8}, out(4);
  ASSERT_TRUE(f.Write(0, a));
  // Record 1 is skipped yet counts: the file now reaches to byte 12, which makes 3 records of 4.
  ASSERT_TRUE(f.Write(2, b));
  EXPECT_EQ(f.RecordCount(), 3);
  ASSERT_TRUE(f.Read(2, out));
  EXPECT_EQ(out, b);
  EXPECT_FALSE(f.Read(3, out));
  // A short last record is not a record.
  Touch("S.DAT", "123456");
  RecordFile s;
  ASSERT_TRUE(s.Open(dir_ + "s.dat", 4, RecordFile::Mode::ReadOnly));
  // Of the 6 bytes, 4 make one record; the 2 left over are neither counted nor readable.
  EXPECT_EQ(s.RecordCount(), 1);
  EXPECT_FALSE(s.Read(1, out));
}

TEST_F(FilesTest, ScannerWalksEveryRecordThroughItsBuffer) {
  RecordFile f;
  ASSERT_TRUE(f.Open(dir_ + "R.DAT", 2, RecordFile::Mode::CreateOrOpen));
  for (int i = 0; i < 10; ++i) {
    std::vector<std::uint8_t> r = {static_cast<std::uint8_t>(i), 0};
    f.Write(i, r);
  }
  RecordScanner scan(f, 3, 4);
  int expected = 3;
  // An empty record marks the end. Records 3 to 9 carry their own numbers, so reaching 10 below
  // proves that none was left out.
  for (auto r = scan.Next(); !r.empty(); r = scan.Next()) EXPECT_EQ(r[0], expected++);
  EXPECT_EQ(expected, 10);
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFile) {
  Touch("DXCC.LST", "old content that is longer");
  // The new content is shorter than the old, so overwriting in place would leave the old tail
  // behind.
  ASSERT_TRUE(WriteFileAtomically(dir_ + "dxcc.lst", {'n', 'e', 'w'}));
  auto bytes = ReadWholeFile(dir_ + "DXCC.LST");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "DXCC.LST.tmp"));
}

TEST_F(FilesTest, RecordsWrittenBehindAreReadAtOnceAndReachTheFileInOrder) {
  RecordFile f;
  ASSERT_TRUE(f.Open(dir_ + "R.DAT", 2, RecordFile::Mode::CreateOrOpen));
  const auto rec = [](int i) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(i), 0xEE};
  };
  ASSERT_TRUE(f.Write(0, rec(0)));
  for (int i = 1; i < 6; ++i) ASSERT_TRUE(f.WriteBehind(i, rec(i)));
  ASSERT_TRUE(f.WriteBehind(3, rec(33)));  // one of them again
  EXPECT_EQ(std::filesystem::file_size(dir_ + "R.DAT"), 2u);
  EXPECT_EQ(f.RecordCount(), 6);
  std::vector<std::uint8_t> out(2);
  ASSERT_TRUE(f.Read(3, out));
  EXPECT_EQ(out, rec(33));
  EXPECT_FALSE(f.Read(6, out));
  // A scan across the file's records and the held ones.
  std::vector<int> seen;
  RecordScanner scan(f, 0, 4);
  for (auto r = scan.Next(); !r.empty(); r = scan.Next()) seen.push_back(r[0]);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 33, 4, 5}));
  // A record elsewhere is written after the held ones.
  ASSERT_TRUE(f.Write(1, rec(11)));
  EXPECT_EQ(std::filesystem::file_size(dir_ + "R.DAT"), 12u);
  ASSERT_TRUE(f.WriteBehind(6, rec(6)));
  ASSERT_TRUE(f.Truncate(6));  // cuts the held one
  ASSERT_TRUE(f.WriteBehind(6, rec(66)));
  f.Close();
  const auto bytes = ReadWholeFile(dir_ + "R.DAT");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0, 0xEE, 11, 0xEE, 2, 0xEE, 33, 0xEE, 4, 0xEE, 5,
                                               0xEE, 66, 0xEE}));
}

TEST_F(FilesTest, AFailedWriteBehindKeepsTheRecordsThatFitWhole) {
  RecordFile f;
  ASSERT_TRUE(f.Open(dir_ + "R.DAT", 4, RecordFile::Mode::CreateOrOpen));
  const std::vector<std::uint8_t> rec = {1, 2, 3, 4};
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(f.WriteBehind(i, rec));
  {
    test::DiskFull full(10);  // two records and half of the third
    EXPECT_FALSE(f.Flush());
  }
  EXPECT_EQ(f.RecordCount(), 2);
  EXPECT_EQ(std::filesystem::file_size(dir_ + "R.DAT"), 8u);
  EXPECT_TRUE(f.Flush());  // nothing held any more
}

}  // namespace
}  // namespace kelvo

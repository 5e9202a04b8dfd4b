/*
 * Checks ReadSetup and WriteSetup against the bytes of KELVO.CNF, which is nine records of 138
 * bytes, 1242 in all. Records 0 to 4 hold the setup blocks and the others are spaces. A selector
 * names one record or, as kAllSetupRecords, the whole file. Program supplies defaults with a fixed
 * offset, so a test can tell values that came from the file from values that were left alone. Each
 * test works in its own temporary directory.
 */
#include "setup/setup_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <vector>

#include "platform/files.h"
#include "setup/setup_defaults.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A ShortStr as stored: length byte, then the characters.
Bytes Str(const std::string& s) {
  // The length takes one byte, so this form holds for texts of up to 255 characters.
  Bytes b(s.size() + 1);
  b[0] = static_cast<std::uint8_t>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) b[i + 1] = static_cast<std::uint8_t>(s[i]);
  return b;
}

// Bytes to lay over a file image, starting at an offset counted from the start of the file.
struct Patch {
  std::size_t offset;
  Bytes bytes;
};

Bytes Spaces(std::size_t n) { return Bytes(n, ' '); }

void Apply(Bytes& file, std::initializer_list<Patch> patches) {
  // at() throws when a patch runs past the end, so a wrong offset cannot write outside the image.
  for (const Patch& p : patches)
    for (std::size_t i = 0; i < p.bytes.size(); ++i) file.at(p.offset + i) = p.bytes[i];
}

// The configuration file of the defaults with an offset of +4 hours, written
// down field by field from the record layout.
Bytes DefaultFileFixture() {
  // Starting from spaces fills whatever no patch covers: the rest of each text field, the tail of
  // each record and the whole of records 5 to 8.
  Bytes f = Spaces(1242);
  // Offsets are record number times 138 plus the place in the record: the hours text at 429 is 3 *
  // 138 + 15. Words lie low byte first, so {3, 0} is 3.
  Apply(f, {
               // record 0 at 0: printer type 1, port 0, width 0, feed 1
               {0, {1, 0, 0, 0, 0, 0, 1, 0}},
               {8, Str("66")},
               {11, Str("1")},
               {15, Str("")},
               {36, {66, 6}},
               // record 1 at 138: TNC 0, port 0, speed 3, "8" "N" "1", four zero words
               {138, {0, 0, 0, 0, 3, 0, 1, '8', 1, 'N', 1, '1', 0, 0, 0, 0, 0, 0, 0, 0}},
               // record 2 at 276: the sample identity
               {276, Str("ALEX")},
               {297, Str("MARLOWE")},
               {318, Str("417 BIRCH LANE")},
               {339, Str("PINE HOLLOW")},
               {355, Str("WI")},
               {359, Str("EN45PH")},
               {366, Str("54499")},
               {377, Str("USA")},
               {393, Str("LINCOLN")},
               // record 3 at 414: position, unit 0, offset, auto date and time 3
               {414, Str("45.3")},
               {420, Str("90.7")},
               {427, {0, 0}},
               {429, Str("+4")},
               {433, Str("00")},
               {436, {3, 0}},
               // record 4 at 552: empty own call, reserved word 0
               {552, {0}},
               {566, {0, 0, 0, 0}},
           });
  return f;
}

// When ReadWholeFile gives no value the result is empty, so a missing file shows up as a size
// difference.
Bytes ReadFile(const std::string& path) { return ReadWholeFile(path).value_or(Bytes{}); }

void WriteFile(const std::string& path, const Bytes& bytes) {
  // The temporary stream truncates an existing file and closes at the end of the statement, so the
  // bytes are on file before the next call reads them.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

struct Program {
  SetupData setup;
  BandTable bands;
  ModeTable modes;
  // The offset is given as +4 instead of being taken from the computer, because DefaultFileFixture
  // has "+4" and "00" written into it.
  Program() { LoadDefaultSetup(setup, bands, modes, 4, 0); }
};

// Reports the first differing byte, which names the field at fault.
void ExpectSameBytes(const Bytes& actual, const Bytes& expected) {
  // The loop indexes both vectors by the expected size, so unequal sizes must end the helper here.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(actual[i], expected[i])
        << "byte " << i << " (record " << i / 138 << ", offset " << i % 138 << ")";
}

TEST(SetupFileTest, FirstStartWarnsOnceAndCreatesTheDefaultFile) {
  test::TempDir dir;
  RecordingNotifier notifier;
  Program first;
  ReadSetup(first.setup, kAllSetupRecords, dir.Path(), notifier);
  ASSERT_EQ(notifier.notices.size(), 1u);
  EXPECT_EQ(notifier.notices[0], (Notice{"Warning", "Configuration File Not Found~", 1021}));
  ExpectSameBytes(ReadFile(dir.Path() + "KELVO.CNF"), DefaultFileFixture());

  Program second;
  // Only a read from the file can undo this change; had the values in memory merely been kept, the
  // comparison with first would fail.
  second.setup.personal.City = "CHANGED";
  ReadSetup(second.setup, kAllSetupRecords, dir.Path(), notifier);
  // Still one: the same notifier served both reads, and the second found the file.
  EXPECT_EQ(notifier.notices.size(), 1u);
  EXPECT_EQ(second.setup, first.setup);
}

TEST(SetupFileTest, EveryFieldSurvivesWriteAndRead) {
  test::TempDir dir;
  SetupData s;
  s.printer = {2, 5, 1, 0, "60", "1.5", "73 DE THE SHACK", 60, 9};
  s.terminal = {6, 3, 8, "7", "E", "2", 1, 1, 0, 1};
  s.personal = {"F", "L", "S", "C", "ONT", "FN03AA", "K1A0A1", "CANADA", "CARLETON"};
  s.switches = {"-33.9", "-151.2", 2, "-10", "30", 1};
  // The reserved value has four different bytes, so a lost or swapped byte would show.
  s.ownCall = {"VE3XYZ/P", 0xDEADBEEF};
  ASSERT_TRUE(WriteSetup(s, kAllSetupRecords, dir.Path()));
  // All nine records are written, although only five carry a block.
  EXPECT_EQ(ReadFile(dir.Path() + "KELVO.CNF").size(), 1242u);

  Program p;
  RecordingNotifier notifier;
  ReadSetup(p.setup, kAllSetupRecords, dir.Path(), notifier);
  EXPECT_TRUE(notifier.notices.empty());
  EXPECT_EQ(p.setup, s);
}

TEST(SetupFileTest, SavingOneBlockRewritesOnlyItsRecord) {
  test::TempDir dir;
  std::string path = dir.Path() + "KELVO.CNF";
  Bytes before(1242);
  // 138 is no multiple of 251, so a record copied to a neighbouring record's place would not match
  // the pattern there.
  for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i % 251);
  WriteFile(path, before);

  Program p;
  p.setup.personal.FirstName = "AL";
  // Belongs to record 0, so saving record 2 must not carry it into the file.
  p.setup.printer.MessageLine = "NOT SAVED";
  ASSERT_TRUE(WriteSetup(p.setup, 2, dir.Path()));

  Bytes after = ReadFile(path);
  ASSERT_EQ(after.size(), 1242u);
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Record 2 covers bytes 276 to 413, from 2 * 138 to 3 * 138 - 1.
    if (i < 276 || i > 413) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  // The short name is followed by spaces to the end of its field, not by
  // what the record held before.
  Bytes expected = Spaces(21);
  // The field is 21 bytes long: the length byte and 20 characters.
  Apply(expected, {{0, Str("AL")}});
  EXPECT_EQ(Bytes(after.begin() + 276, after.begin() + 297), expected);
  EXPECT_EQ(Bytes(after.begin() + 297, after.begin() + 305), Str("MARLOWE"));
}

TEST(SetupFileTest, ReservedRecordsAreWrittenAsSpaces) {
  test::TempDir dir;
  std::string path = dir.Path() + "KELVO.CNF";
  WriteFile(path, Bytes(1242, 0));
  Program p;
  ASSERT_TRUE(WriteSetup(p.setup, 7, dir.Path()));
  Bytes after = ReadFile(path);
  // Record 7 runs from 7 * 138 = 966 up to 1104. The file was all zeros, so the bytes on either
  // side show that nothing else was touched.
  EXPECT_EQ(Bytes(after.begin() + 966, after.begin() + 1104), Spaces(138));
  EXPECT_EQ(after[965], 0);
  EXPECT_EQ(after[1104], 0);
  // The last record is 8, so 9 is refused.
  EXPECT_FALSE(WriteSetup(p.setup, 9, dir.Path()));
}

TEST(SetupFileTest, FileNameIsMatchedWithoutRegardToCase) {
  test::TempDir dir;
  SetupData s;
  s.ownCall.OwnCall = "G4ABC";
  WriteFile(dir.Path() + "kelvo.cnf", Bytes(1242, ' '));
  // The write has to find the lower-case file; creating a second one under the upper-case name
  // would fail the next check.
  ASSERT_TRUE(WriteSetup(s, 4, dir.Path()));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "KELVO.CNF"));

  Program p;
  RecordingNotifier notifier;
  ReadSetup(p.setup, 4, dir.Path(), notifier);
  EXPECT_TRUE(notifier.notices.empty());
  EXPECT_EQ(p.setup.ownCall.OwnCall, "G4ABC");
}

TEST(SetupFileTest, SelectorOutsideTheBlocksReadsNothing) {
  test::TempDir dir;
  // Records 5 and 8 exist in the file but hold no block, and -2 is no record. Such a selector
  // gives the error notice and, unlike a first start, creates no file even though none is there.
  for (int selector : {5, 8, -2}) {
    Program p;
    SetupData before = p.setup;
    RecordingNotifier notifier;
    ReadSetup(p.setup, selector, dir.Path(), notifier);
    ASSERT_EQ(notifier.notices.size(), 1u) << "selector " << selector;
    EXPECT_EQ(notifier.notices[0], (Notice{"Warning", "Configuration File Error~", 1021}));
    EXPECT_EQ(p.setup, before);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "KELVO.CNF"));
}

TEST(SetupFileTest, ShortFileKeepsTheDefaultsOfWhatIsMissing) {
  test::TempDir dir;
  SetupData written;
  written.printer.MessageLine = "FROM FILE";
  written.terminal.SpeedIndex = 8;  // "115200": kept although no dialog offers it
  written.personal.City = "FROM FILE";
  Bytes file(3 * 138);
  StoreSetupRecord(written, 0, ByteSpan(file.data(), 138));
  StoreSetupRecord(written, 1, ByteSpan(file.data() + 138, 138));
  StoreSetupRecord(written, 2, ByteSpan(file.data() + 276, 138));
  // Leaves 326 bytes: records 0 and 1 whole and 50 bytes of record 2. A partly present record is
  // not used at all, so even the first name, which lies within those 50 bytes, keeps its default.
  file.resize(2 * 138 + 50);
  WriteFile(dir.Path() + "KELVO.CNF", file);

  Program p;
  Program defaults;
  RecordingNotifier notifier;
  ReadSetup(p.setup, kAllSetupRecords, dir.Path(), notifier);
  EXPECT_TRUE(notifier.notices.empty());
  EXPECT_EQ(p.setup.printer.MessageLine, "FROM FILE");
  EXPECT_EQ(p.setup.terminal.SpeedIndex, 8);
  EXPECT_EQ(p.setup.personal, defaults.setup.personal);
  EXPECT_EQ(p.setup.switches, defaults.setup.switches);
  EXPECT_EQ(p.setup.ownCall, defaults.setup.ownCall);
  // Reading does not fill the short file up.
  EXPECT_EQ(ReadFile(dir.Path() + "KELVO.CNF").size(), 2u * 138 + 50);
}

TEST(SetupFileTest, DamagedLengthBytesAreCutToTheirFields) {
  test::TempDir dir;
  Bytes file = DefaultFileFixture();
  file[8] = 255;    // lines per page text, width 2
  file[276] = 200;  // first name, width 20
  file[552] = 99;   // own call, width 13
  WriteFile(dir.Path() + "KELVO.CNF", file);

  Program p;
  RecordingNotifier notifier;
  ReadSetup(p.setup, kAllSetupRecords, dir.Path(), notifier);
  EXPECT_EQ(p.setup.printer.LinesPerPageText, "66");
  // A length of 200 is cut to the field's 20 characters, so the spaces that pad the field become
  // part of the name: 4 letters and 16 spaces.
  EXPECT_EQ(p.setup.personal.FirstName, "ALEX" + std::string(16, ' '));
  EXPECT_EQ(p.setup.ownCall.OwnCall, std::string(13, ' '));
  // The next field is found at its fixed offset, whatever length the field before it claims.
  EXPECT_EQ(p.setup.personal.LastName, "MARLOWE");
}

TEST(SetupFileTest, EmptyFileIsNotTakenForAMissingOne) {
  test::TempDir dir;
  // Creates a file of zero bytes, which counts as present: no notice is given, the defaults stay
  // and the file is not filled.
  WriteFile(dir.Path() + "KELVO.CNF", {});
  Program p;
  Program defaults;
  RecordingNotifier notifier;
  ReadSetup(p.setup, kAllSetupRecords, dir.Path(), notifier);
  EXPECT_TRUE(notifier.notices.empty());
  EXPECT_EQ(p.setup, defaults.setup);
  EXPECT_TRUE(ReadFile(dir.Path() + "KELVO.CNF").empty());
}

}  // namespace
}  // namespace kelvo

/*
 * Checks the byte layout of the setup dialogs' records. For the configuration dialogs the bytes
 * from tui::WriteRecord are compared with what StoreSetupRecord puts into the file; for the tables
 * and the time and date entries they are compared with bytes written out by hand. The band table
 * is also read back.
 */
#include "setup/views/dialog_records.h"

#include <gtest/gtest.h>

#include <functional>

#include "setup/setup_file.h"

namespace kelvo::setup_views {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A text that fills its whole field, so that no padding differs between
// the configuration file (spaces) and a dialog record (zeros).
std::string Full(char first, std::size_t width) {
  std::string s;
  // Neighbouring characters differ and callers start each field with another letter, so a shifted
  // or swapped field shows.
  for (std::size_t i = 0; i < width; ++i) s += static_cast<char>(first + i % 20);
  return s;
}

SetupData FullSetup() {
  SetupData s;
  // The two line counts are left out: they lie at bytes 36 and 37 of the record, just past the 36
  // bytes compared.
  s.printer = {2, 5, 1, 0, "72", "1.5", Full('m', 20)};
  s.terminal = {6, 3, 8, "7", "E", "2", 1, 0, 1, 1};
  s.personal = {Full('A', 20), Full('B', 20), Full('C', 20), Full('D', 15), Full('E', 3),
                Full('F', 6),  Full('G', 10), Full('H', 15), Full('I', 20)};
  s.switches = {"-45.5", "123.25", 2, "+10", "30", 1};
  s.ownCall.OwnCall = Full('a', 13);
  return s;
}

Bytes FileRecord(const SetupData& setup, int n, std::size_t length) {
  Bytes b(kSetupRecordSize);
  StoreSetupRecord(setup, n, b);
  // The file record is always full size; the cut drops the part the dialog record does not have.
  b.resize(length);
  return b;
}

// Each configuration dialog's record holds its block in the order and at
// the widths of the configuration file's record.
TEST(SetupDialogRecordsTest, ConfigurationRecordsLieAsInTheFile) {
  const SetupData setup = FullSetup();
  // The personal dialog starts with the own call, a length byte and 13 characters from record 4,
  // and goes on with all 138 bytes of record 2.
  Bytes personal = FileRecord(setup, 4, 14);
  Bytes block = FileRecord(setup, 2, 138);
  personal.insert(personal.end(), block.begin(), block.end());
  struct Case {
    const char* dialog;
    Bytes record;
    Bytes file;
  } cases[] = {
      {"printer", tui::WriteRecord(setup.printer, kPrinterLayout), FileRecord(setup, 0, 36)},
      {"terminal", tui::WriteRecord(setup.terminal, kTerminalLayout), FileRecord(setup, 1, 20)},
      {"personal", tui::WriteRecord(setup, kPersonalLayout), personal},
      {"switches", tui::WriteRecord(setup.switches, kSwitchesLayout), FileRecord(setup, 3, 24)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.record, c.file) << c.dialog;
}

TEST(SetupDialogRecordsTest, TablesAndEntriesAreShortStringsPaddedWithZeros) {
  ModeTable modes;
  // A mode field has four characters, so PSK31 is stored as PSK3 with length 4.
  modes.names = {"SSB", "CW", "RTTY", "FM", "AM", "PSK31"};
  EXPECT_EQ(tui::WriteRecord(modes, kModesLayout),
            (Bytes{3, 'S', 'S', 'B', 0, 2, 'C', 'W', 0, 0, 4, 'R', 'T', 'T', 'Y',
                   2, 'F', 'M', 0,   0, 2, 'A', 'M', 0, 0, 4, 'P', 'S', 'K', '3'}));
  TimeDateEntries entries{"0930", "0102202"};
  EXPECT_EQ(tui::WriteRecord(entries, kTimeDateLayout),
            (Bytes{4, '0', '9', '3', '0', 0, 7, '0', '1', '0', '2', '2', '0', '2', 0, 0, 0}));

  BandTable bands;
  for (int n = 1; n <= kBandCount; ++n) bands.Row(n) = {"160", "1.8", "2.0"};
  Bytes b = tui::WriteRecord(bands, kBandsLayout);
  // Band 1 is three characters wide, bands 2..9 two, band 10 one.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{3, '1', '6', '0'}));
  EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 23), (Bytes{2, '1', '6'}));
  // The two limits take 16 bytes in each row. Band 1 thus has 4 + 16 = 20 bytes, bands 2 to 9 have
  // 3 + 16 = 19, band 10 has 2 + 16 = 18 and bands 11 to 13 have 20 again.
  std::size_t band10 = 20 + 8 * 19;
  EXPECT_EQ(Bytes(b.begin() + band10, b.begin() + band10 + 2), (Bytes{1, '1'}));
  EXPECT_EQ(b.size(), band10 + 18 + 3 * 20);

  BandTable back;
  tui::ReadRecord(b, back, kBandsLayout);
  EXPECT_EQ(back.Row(1).name, "160");
  // What was cut on writing stays cut: "160" in band 10 comes back as "1".
  EXPECT_EQ(back.Row(10).name, "1");
  EXPECT_EQ(back.Row(13).upper, "2.0");
}

}  // namespace
}  // namespace kelvo::setup_views

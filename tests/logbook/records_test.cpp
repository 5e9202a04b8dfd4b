/*
 * Checks the logbook's on-disk layouts byte by byte: the contact record, the entry form, the
 * six-byte real and the header records. The expected bytes are laid out by hand in a Fixture,
 * independently of the encoder, and compared with its output; for the record and the form the same
 * bytes are then decoded and compared with the sample. A sample and its byte function therefore
 * have to change together. The header tests work on a real file in a temporary directory, which
 * OpenLogBook creates and WriteHeaderRecord then changes.
 */
#include <gtest/gtest.h>

#include "logbook/entry_form.h"
#include "logbook/header_records.h"
#include "logbook/logbook_file.h"
#include "logbook/qso_record.h"
#include "logbook/real48.h"
#include "logbook_test_support.h"

namespace kelvo {
namespace {

using test::Fixture;

// Blanks after a string up to its field's width.
std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// HisRst and MemoRef need more than one byte, MyRst is negative and State is empty, so byte order,
// sign and a zero length all show in the encoded bytes.
QsoRecord SampleRecord() {
  QsoRecord r;
  r.Call = "DL1ABC";
  r.Mode = "CW";
  r.Freq = "14.025";
  r.Name = "Hans";
  r.Hour = 9;
  r.Minute = 5;
  r.Month = 7;
  r.Day = 4;
  r.Year = 94;
  r.Qth = "Berlin";
  r.HisRst = 599;
  r.MyRst = -3;
  r.QslFlags = 3;
  r.State = "";
  r.County = "Mitte";
  r.Awards = "DLD B01";
  r.Country = "Fed. Rep. of Germany";
  r.CqZone = 14;
  r.ItuZone = 28;
  r.MemoRef = 258;
  r.RecFlags = 254;
  return r;
}

// Each text field is a length byte followed by its full width, padded with blanks: 6, "DL1ABC" and
// seven blanks fill offsets 0 to 13, so Mode starts at 14. The fields leave no gap up to offset
// 124, so a changed width moves everything after it.
std::vector<std::uint8_t> SampleRecordBytes() {
  Fixture f(125);
  f.At(0, {6}).Text(1, "DL1ABC" + Blanks(7));
  f.At(14, {2}).Text(15, "CW" + Blanks(2));
  f.At(19, {6}).Text(20, "14.025 ");
  f.At(27, {4}).Text(28, "Hans" + Blanks(6));
  f.At(38, {9, 5, 7, 4, 94});
  f.At(43, {6}).Text(44, "Berlin" + Blanks(9));
  // Two-byte numbers are stored low byte first: 599 is 0x0257, hence 0x57, 0x02, and -3 is 0xFFFD
  // in two's complement. QslFlags is the fifth byte.
  f.At(59, {0x57, 0x02, 0xFD, 0xFF, 3});
  f.At(64, {0}).Text(65, Blanks(3));
  f.At(68, {5}).Text(69, "Mitte" + Blanks(10));
  f.At(84, {7}).Text(85, "DLD B01" + Blanks(4));
  f.At(96, {20}).Text(97, "Fed. Rep. of Germany ");
  f.At(118, {14, 28, 0x02, 0x01, 0x00, 0x00, 254});
  return f.bytes;
}

TEST(QsoRecordTest, EncodesAndDecodesEveryFieldAtItsOffset) {
  QsoBytes bytes = EncodeQsoRecord(SampleRecord());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), SampleRecordBytes());
  EXPECT_EQ(DecodeQsoRecord(SampleRecordBytes()), SampleRecord());
}

// A length byte larger than its field is limited to the field's width. Taken literally, 200 would
// run from Call past the end of the 125-byte record.
TEST(QsoRecordTest, OversizedLengthBytesReadAsTheWholeField) {
  std::vector<std::uint8_t> b = SampleRecordBytes();
  b[0] = 200;   // Call: 13 characters at most
  b[96] = 255;  // Country: 21 at most
  QsoRecord r = DecodeQsoRecord(b);
  EXPECT_EQ(r.Call, "DL1ABC" + Blanks(7));
  EXPECT_EQ(r.Country, "Fed. Rep. of Germany ");
  EXPECT_EQ(r.CqZone, 14);  // the next field is untouched
}

// Decoding has to replace every field, text lengths included: a blank left over from the cleared
// record, or a 99, would make the comparison fail.
TEST(QsoRecordTest, DecodingIntoAUsedRecordKeepsNothingOfWhatItHeld) {
  QsoRecord used = ClearedQsoRecord();  // every text blank to its full width
  used.Hour = used.Day = used.QslFlags = used.CqZone = 99;
  DecodeQsoRecord(SampleRecordBytes(), used);
  EXPECT_EQ(used, SampleRecord());
}

EntryForm SampleForm() {
  EntryForm f;
  f.call = "DL1ABC";
  f.mode = "CW";
  f.freq = "14.025";
  f.name = "Hans";
  f.time = "0905";
  f.date = "070494";
  f.qth = "Berlin";
  f.qslVia = "DL0XYZ";
  f.hisRst = "599";
  f.myRst = "57";
  f.qslSent = "Y";
  f.qslReceived = "N";
  f.state = "MA";
  f.county = "Mitte";
  f.awards = "DLD";
  f.remark = "Nice QSO";
  f.country = "Germany";
  f.cqZone = "14";
  f.ituZone = "28";
  f.recFlags = 1;
  f.paneBytes = {0xA1, 0xB2, 0xC3, 0xD4};
  return f;
}

// Text has a length byte as in the contact record, but its unused tail is zero, not blank: after
// "DL1ABC" the offsets 7 to 13 stay as the Fixture made them.
std::vector<std::uint8_t> SampleFormBytes() {
  Fixture f(236);
  f.At(0, {6}).Text(1, "DL1ABC");
  f.At(14, {2}).Text(15, "CW");
  f.At(19, {6}).Text(20, "14.025");
  f.At(27, {4}).Text(28, "Hans");
  f.At(38, {4}).Text(39, "0905");
  f.At(44, {6}).Text(45, "070494");
  f.At(53, {6}).Text(54, "Berlin");
  f.At(69, {6}).Text(70, "DL0XYZ");
  f.At(78, {3}).Text(79, "599");
  f.At(82, {2}).Text(83, "57");
  f.At(86, {1, 'Y', 1, 'N'});
  f.At(90, {2}).Text(91, "MA");
  f.At(94, {5}).Text(95, "Mitte");
  f.At(110, {3}).Text(111, "DLD");
  f.At(122, {8}).Text(123, "Nice QSO");
  f.At(203, {7}).Text(204, "Germany");
  f.At(225, {2, '1', '4', 2, '2', '8'});
  f.At(231, {1, 0xA1, 0xB2, 0xC3, 0xD4});
  return f.bytes;
}

TEST(EntryFormTest, EncodesTheWhole236Bytes) {
  auto bytes = EncodeEntryForm(SampleForm());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), SampleFormBytes());
  EXPECT_EQ(DecodeEntryForm(SampleFormBytes()), SampleForm());
}

TEST(Real48Test, KnownValues) {
  struct Case {
    double value;
    Real48 bytes;
  } cases[] = {
      {3.0, {0x82, 0, 0, 0, 0, 0x40}},  {1.0, {0x81, 0, 0, 0, 0, 0}}, {0.5, {0x80, 0, 0, 0, 0, 0}},
      {-2.0, {0x82, 0, 0, 0, 0, 0x80}}, {0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(EncodeReal48(c.value), c.bytes);
    EXPECT_EQ(DecodeReal48(c.bytes), c.value);
  }
  // The lowest fraction bit is still seen: such a value is not 3.0.
  Real48 nearly = {0x82, 1, 0, 0, 0, 0x40};
  // The extra bit is worth 2^-39 of the fraction, so the value is 3 + 2^-38, which a double still
  // holds exactly.
  EXPECT_NE(DecodeReal48(nearly), 3.0);
}

// The six header records of a new logbook with the default tables.
std::vector<std::uint8_t> DefaultHeaderBytes() {
  Fixture r0(125);
  r0.At(0, {44}).Text(1, "This is Kelvo V3.01 LogBook DataBase File by");
  r0.At(46, {23}).Text(47, "Brisk Amateur Softworks");
  r0.At(77, {3}).Text(78, "3.0");
  r0.At(82, {0x82, 0x00, 0x00, 0x00, 0x00, 0x40});
  // Each mode name takes five bytes, a length byte and up to four characters, so mode 6 starts at
  // 88 + 5 * 5 = 113.
  r0.At(88, {3}).Text(89, "SSB").At(93, {2}).Text(94, "CW").At(98, {4}).Text(99, "RTTY");
  r0.At(103, {3}).Text(104, "PCK").At(108, {2}).Text(109, "AM").At(113, {2}).Text(114, "FM");

  struct Band {
    std::size_t at;
    std::uint8_t nameLen;
    const char* name;
    std::uint8_t lowLen;
    const char* low;
    std::uint8_t highLen;
    const char* high;
  };
  // A band takes 20 bytes: the name at 0, the lower limit at 4 and the upper limit at 12, each
  // behind its length byte. Five bands fill 100 of the 125 bytes; the rest stays zero.
  auto bands = [](std::initializer_list<Band> list) {
    Fixture r(125);
    for (const Band& b : list) {
      r.At(b.at, {b.nameLen}).Text(b.at + 1, b.name);
      r.At(b.at + 4, {b.lowLen}).Text(b.at + 5, b.low);
      r.At(b.at + 12, {b.highLen}).Text(b.at + 13, b.high);
    }
    return r.bytes;
  };
  auto r1 = bands({{0, 3, "160", 3, "1.8", 3, "2.0"},
                   {20, 2, "80", 3, "3.5", 3, "4.0"},
                   {40, 2, "40", 3, "7.0", 3, "7.3"},
                   {60, 2, "30", 4, "10.1", 5, "10.15"},
                   {80, 2, "20", 4, "14.0", 5, "14.35"}});
  auto r2 = bands({{0, 2, "17", 6, "18.068", 6, "18.168"},
                   {20, 2, "15", 4, "21.0", 5, "21.45"},
                   {40, 2, "12", 5, "24.89", 5, "24.99"},
                   {60, 2, "10", 4, "28.0", 4, "29.7"},
                   {80, 1, "6", 4, "50.0", 4, "54.0"}});
  auto r3 = bands({{0, 1, "2", 5, "144.0", 5, "148.0"},
                   {20, 3, "SAM", 1, "A", 1, "A"},
                   {40, 3, "SBM", 1, "B", 1, "B"}});
  std::vector<std::uint8_t> all = r0.bytes;
  for (const auto* r : {&r1, &r2, &r3}) all.insert(all.end(), r->begin(), r->end());
  all.resize(750, 0);  // records 4 and 5
  return all;
}

TEST(HeaderRecordsTest, NewLogBookCarriesTheSixHeaderRecordsByteForByte) {
  test::TempDir dir;
  LogBookFile log;
  log.SetLogPath(dir.Path(), "LOG1.KLV");
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
  std::vector<std::uint8_t> file = test::FileBytes(dir.Path() + "LOG1.KLV");
  std::vector<std::uint8_t> expected = DefaultHeaderBytes();
  ASSERT_EQ(file.size(), 750u);
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE("header record " + std::to_string(n));
    EXPECT_EQ(test::Slice(file, n * 125, 125), test::Slice(expected, n * 125, 125));
  }
  EXPECT_EQ(lists.Band(14), "All");
  EXPECT_EQ(lists.Mode(2), "CW");
}

TEST(HeaderRecordsTest, RewritingBandsOfAnOpenLogBookReachesTheFileAndReadsBack) {
  test::TempDir dir;
  LogBookFile log;
  log.SetLogPath(dir.Path(), "LOG1.KLV");
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
  // Records 1 and 2 hold rows 1 to 10, so row 12 is the second band of record 3, at file offset 3
  // * 125 + 20 = 395.
  bands.Row(12) = {"QO1", "Q", "Q"};
  modes.Name(6) = "SSTV";
  ASSERT_TRUE(WriteHeaderRecord(log.LogPath(), 3, bands, modes));
  ASSERT_TRUE(WriteHeaderRecord(log.LogPath(), 0, bands, modes));
  std::vector<std::uint8_t> file = test::FileBytes(log.LogPath());
  EXPECT_EQ(test::Slice(file, 3 * 125 + 20, 6),
            (std::vector<std::uint8_t>{3, 'Q', 'O', '1', 1, 'Q'}));
  EXPECT_EQ(test::Slice(file, 113, 5), (std::vector<std::uint8_t>{4, 'S', 'S', 'T', 'V'}));

  // Another table set picks them up; a band name too long for its row is cut.
  BandTable other;
  ModeTable otherModes;
  // With the defaults in place first, "QO1" below can only have come from the file.
  SetDefaultBands(other);
  bands.Row(10).name = "6M";  // the header holds three characters, row 10 of the table one
  ASSERT_TRUE(WriteHeaderRecord(log.LogPath(), 2, bands, modes));
  for (int n = 0; n < 6; ++n) ASSERT_TRUE(ReadHeaderRecord(log.LogPath(), n, other, otherModes));
  EXPECT_EQ(other.Row(12).name, "QO1");
  EXPECT_EQ(other.Row(10).name, "6");
  EXPECT_EQ(otherModes.Name(6), "SSTV");
  EXPECT_FALSE(ReadHeaderRecord(dir.Path() + "NONE.KLV", 0, other, otherModes));
}

}  // namespace
}  // namespace kelvo

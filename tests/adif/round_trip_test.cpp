// A logbook exported and imported into an empty one comes back contact for
// contact, field for field, with the same statistics files.
#include <gtest/gtest.h>

#include "adif/export_adif.h"
#include "platform/files.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

struct Live {
  QsoRecord rec;
  std::string remark;
};

// Collects the contacts in number order without the deleted ones. The export leaves those out, so
// the importing logbook numbers its contacts without the gap; comparing by position in this list
// evens that out.
std::vector<Live> LiveContacts(const LogBookFile& log) {
  std::vector<Live> out;
  for (std::int32_t n = 1; n < log.NextRecordNo(); ++n) {
    Live c;
    EXPECT_TRUE(log.ReadContact(n, c.rec, c.remark));
    if (c.rec.Deleted()) continue;
    c.rec.MemoRef = 0;  // slots are the remark file's business
    out.push_back(c);
  }
  return out;
}

TEST(AdifRoundTrip, EveryFieldAndTheStatisticsComeBack) {
  test::TempDir from, to;
  const CountryList countries = SmallCountryList();
  OpenLog a;
  ASSERT_TRUE(a.Open(from.Path()));
  // Every band and every mode of the default tables, in turn.
  const char* calls[] = {"DL1ABC", "QX1AB", "QX5XY", "K1ABC", "DF2CD"};
  for (int b = 1; b <= kBandCount; ++b) {
    // Runs through the modes from 1 to kModeCount and starts over, so b = kModeCount + 1 is back
    // at mode 1.
    const int mode = (b - 1) % kModeCount + 1;
    // The date is month, day, year and the time starts with b as its hour: b = 3 gives 041394 at
    // 0305, b = 12 gives 041207 at 1205. The years fall on both sides of the century. The hour is
    // valid only while kBandCount stays below 24.
    EntryForm f = Contact(
        calls[b % 5], a.modes.Name(mode), a.bands.Row(b).lower,
        "0" + std::to_string(b % 9 + 1) + "1" + std::to_string(b % 10) + (b % 2 ? "94" : "07"),
        (b < 10 ? "0" : "") + std::to_string(b) + "05");
    f.name = b == 3 ? "Ren\x82" : "Op" + std::to_string(b);  // one name with a code page 437 e
    f.qth = "Town " + std::to_string(b);
    // Covers a report in decibels with its sign as well as the usual three digits.
    f.hisRst = b % 3 == 0 ? "-11" : "599";
    f.myRst = b % 4 == 0 ? "4" : "57";
    f.qslSent = b % 2 ? "Y" : "N";
    f.qslReceived = b % 3 ? "Y" : "N";
    f.state = "MA";
    f.county = "Middlesex";
    f.awards = "IOTA EU-005";
    f.remark = b % 2 ? "a remark, <with> tags & 'quotes' " + std::to_string(b) : "";
    a.SaveNew(countries, f);
  }
  // Frequencies that are kept only as their text, and one more mode name.
  a.SaveNew(countries, Contact("QX2ZZ", "CW", "14"));
  a.SaveNew(countries, Contact("QX3ZZ", "SSB", "14.10", "123199", "2359"));
  // Deleted below, after another contact has been saved behind it, so the gap lies inside the
  // logbook and not at its end.
  const std::int32_t gone = a.SaveNew(countries, Contact("DL9GON", "CW", "7.0"));
  a.SaveNew(countries, Contact("DL8LIV", "CW", "7.03"));
  a.Delete(countries, gone);

  const DxccNumbers numbers;
  ExportTables tables{a.bands, countries, numbers, {}, ""};
  NoProgress progress;
  const std::string adi = to.File("LOG.ADI");
  ExportResult exported =
      ExportAdifFile(a.log, tables, adi, DateTime{2024, 1, 2, 3, 4, 5}, progress);
  ASSERT_TRUE(exported.ok) << exported.failure;
  // One contact for each band plus the four saved after the loop, less the deleted one.
  EXPECT_EQ(exported.exported, kBandCount + 3);
  EXPECT_EQ(exported.deleted, 1);
  auto text = ReadWholeFile(adi);
  ASSERT_TRUE(text);
  // The length in the tag counts bytes: three letters and the two bytes of the accented one make
  // 5.
  EXPECT_NE(std::string(text->begin(), text->end()).find("<NAME:5>Ren\xC3\xA9"), std::string::npos)
      << "the e of code page 437 is written as two bytes of UTF-8";

  OpenLog b;
  ASSERT_TRUE(b.Open(to.Path()));
  RecordingListener listener;
  ImportResult imported = b.Import(countries, adi, {}, &listener);
  EXPECT_TRUE(imported.complete) << imported.failure;
  EXPECT_EQ(imported.imported, kBandCount + 3);
  EXPECT_EQ(imported.rejected + imported.warnings + imported.duplicates, 0);
  // Prints whatever notes came, so that a failure shows the line and the reason and not just a
  // count.
  for (const ImportNote& n : listener.notes) ADD_FAILURE() << n.line << ": " << n.text;

  const std::vector<Live> before = LiveContacts(a.log), after = LiveContacts(b.log);
  // Must hold before the loop, which indexes both lists by the size of the first.
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].rec, after[i].rec) << "contact " << i + 1 << " " << before[i].rec.Call;
    EXPECT_EQ(before[i].remark, after[i].remark) << "contact " << i + 1;
  }
  a.Close();
  b.Close();
  // The files are compared byte for byte, so the order of their entries has to agree as well as
  // the counts.
  for (const char* ext : {"CSU", "ZSU"}) {
    auto x = ReadWholeFile(from.File(std::string("LOG.") + ext));
    auto y = ReadWholeFile(to.File(std::string("LOG.") + ext));
    ASSERT_TRUE(x && y) << ext;
    EXPECT_TRUE(*x == *y) << ext << " differs";
  }
}

}  // namespace
}  // namespace kelvo::test

// The activity figures of a small real logbook, and the charts drawn from
// them read back.
#include "maps/activity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "maps/drawing.h"
#include "tests/print/print_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvo::maps {
namespace {

// Rows of a table become encoded records in a temporary logbook, CountActivity turns that logbook
// into figures, and the tests compare the figures, and the charts drawn from them, with values
// worked out by hand. ActivityLog does the setting up in its constructor, so a test constructs one
// and calls Count(). The constants index the figures' band and mode arrays, where band 0 collects
// contacts that lie on no band.
constexpr int kSsb = 1, kCw = 2, kBand40 = 3, kBand20 = 5;

struct Qso {
  int year, month, day;  // the stored two-digit year
  const char* freq;
  const char* mode;
  const char* country;
  bool confirmed = false;
  bool deleted = false;
};

class ActivityLog {
 public:
  explicit ActivityLog(const std::vector<Qso>& qsos) {
    SetDefaultBands(bands_);
    SetDefaultModes(modes_);
    BuildBandNameList(bands_, names_);
    BuildModeNameList(modes_, names_);
    log_.SetLogPath(dir_.Path(), "ACT.KLV");
    // EXPECT here, since ASSERT returns from its function and does not compile in a constructor.
    EXPECT_TRUE(log_.OpenLogBook(bands_, modes_, names_));
    log_.CloseLogBook();
    // Append mode keeps what the first open left in the file, and binary mode writes the record
    // bytes unaltered.
    std::ofstream file(dir_.File("ACT.KLV"), std::ios::binary | std::ios::app);
    for (const Qso& q : qsos) {
      QsoRecord rec = ClearedQsoRecord();
      rec.Call = "K1ABC";
      rec.Year = static_cast<std::uint8_t>(q.year);
      rec.Month = static_cast<std::uint8_t>(q.month);
      rec.Day = static_cast<std::uint8_t>(q.day);
      rec.Freq = q.freq;
      rec.Mode = q.mode;
      rec.Country = q.country;
      rec.QslFlags = q.confirmed ? kQslReceivedBit : 0;
      rec.RecFlags = q.deleted ? kDeletedBit : 0;
      const QsoBytes bytes = EncodeQsoRecord(rec);
      file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    // Closing flushes the records; without it the second open could miss those still in the
    // stream's buffer.
    file.close();
    EXPECT_TRUE(log_.OpenLogBook(bands_, modes_, names_));
  }
  ActivityFigures Count() const { return CountActivity(log_, bands_, names_); }
  const NameLists& Names() const { return names_; }

 private:
  // Declared first and so destroyed last: log_ is gone before the directory its file lies in.
  test::TempDir dir_;
  BandTable bands_;
  ModeTable modes_;
  NameLists names_;
  LogBookFile log_;
};

const std::vector<Qso> kContacts = {
    {98, 5, 1, "14.020", "CW", "Japan"},
    {99, 1, 2, "7.010", "CW", "Japan", true},  // Japan confirmed in 1999
    {99, 3, 4, "14.200", "SSB", "Germany"},
    {99, 3, 4, "14.210", "SSB", "Germany", false, true},  // deleted: not counted
    {3, 7, 8, "14.070", "PSK", ""},                       // no mode, no country of the lists
    {3, 9, 9, "99.000", "SSB", "Germany", true},          // on no band; Germany confirmed
    {3, 9, 9, "14.001", "CW", "Brazil"},
};

TEST(Activity, ContactsAreCountedPerYearBandAndMode) {
  ActivityLog log(kContacts);
  const ActivityFigures f = log.Count();
  EXPECT_EQ(f.contacts, 6);
  ASSERT_EQ(f.perYear.size(), 3u);
  EXPECT_EQ(f.perYear.at(1998)[kBand20], 1);
  EXPECT_EQ(f.perYear.at(1999)[kBand40], 1);
  EXPECT_EQ(f.perYear.at(1999)[kBand20], 1);
  EXPECT_EQ(f.perYear.at(2003)[kBand20], 2);
  EXPECT_EQ(f.perYear.at(2003)[0], 1);  // 99.000 is on no band
  // These are 14.200 and 99.000: a contact on no band still counts for its mode, the deleted
  // 14.210 does not. With 3 in CW and 1 in PSK the modes add up to the 6 contacts.
  EXPECT_EQ(f.perMode[kSsb], 2);
  EXPECT_EQ(f.perMode[kCw], 3);
  EXPECT_EQ(f.perMode[7], 1);  // PSK is none of the logbook's modes
}

TEST(Activity, TheClimbGrowsOnTheFirstDateOfEachCountry) {
  ActivityLog log(kContacts);
  const std::vector<ClimbStep> climb = log.Count().climb;
  struct Step {
    int date, worked, confirmed;
  };
  // Germany's confirmation and Brazil's first contact share 2003-09-09 and make one step, from 2,
  // 1 to 3, 2. The PSK contact of 2003-07-08 has no country of the lists and makes none.
  const Step expected[] = {{19980501, 1, 0}, {19990102, 1, 1}, {19990304, 2, 1}, {20030909, 3, 2}};
  ASSERT_EQ(climb.size(), std::size(expected));
  for (std::size_t i = 0; i < climb.size(); ++i) {
    EXPECT_EQ(climb[i].date, expected[i].date) << i;
    EXPECT_EQ(climb[i].worked, expected[i].worked) << i;
    EXPECT_EQ(climb[i].confirmed, expected[i].confirmed) << i;
  }
}

TEST(Activity, TheChartsShowTheirTitlesTheYearsAndTheTotals) {
  ActivityLog log(kContacts);
  test::TempDir dir;
  PictureOptions options;
  options.date = "2027-01-02";
  const std::string pdf = dir.File("chart.pdf");
  ASSERT_EQ(DrawActivityChartsFile(log.Count(), "W1XYZ", log.Names(), options, pdf), "");
  const std::string text = print::CommandOutput("pdftotext '" + pdf + "' -");
  for (const char* expected :
       {"Activity of W1XYZ", "6 contacts - 2027-01-02", "Contacts per year by band", "1998", "2003",
        "Contacts per mode", "Countries worked and confirmed", "Worked (3)", "Confirmed (2)"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

  // The same as PNG: a PNG file of the paper's size at 150 to the inch.
  options.format = FormatForName("chart.PNG");
  const std::string png = dir.File("chart.png");
  ASSERT_EQ(DrawActivityChartsFile(log.Count(), "W1XYZ", log.Names(), options, png), "");
  std::ifstream in(png, std::ios::binary);
  // The signature takes 8 bytes, the chunk's length 4 and its type 4, which puts the width at 16
  // and the height at 20.
  std::string head(24, '\0');
  in.read(head.data(), 24);
  ASSERT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto number = [&](std::size_t at) {  // big-endian, in the header chunk
    std::uint32_t n = 0;
    // A char may be signed: without the cast the byte FB of 1275 (00 00 04 FB) could extend to
    // FFFFFFFB and set the higher bits. With it, 4 << 8 | 251 gives 1275.
    for (std::size_t i = at; i < at + 4; ++i) n = n << 8 | static_cast<std::uint8_t>(head[i]);
    return n;
  };
  EXPECT_EQ(number(16), 1275u);  // 8.5 x 11 inches at 150 to the inch
  EXPECT_EQ(number(20), 1650u);
}

}  // namespace
}  // namespace kelvo::maps

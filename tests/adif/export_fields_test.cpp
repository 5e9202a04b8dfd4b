// The record ContactWriter writes for a contact, field for field, and that
// what it remembers between contacts never changes a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "adif/contact_fields.h"
#include "platform/cp437.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

// What an export looks things up in, the same for each test: the default bands, the small country
// list and one DXCC number, 230 for Fredonia. Tests keep it in a local declared before the writer,
// so it outlives the writer.
struct Tables {
  BandTable bands;
  CountryList countries = SmallCountryList();
  DxccNumbers dxcc;
  Tables() {
    SetDefaultBands(bands);
    dxcc.AddLine("230\tFredonia");
  }
  ExportTables Export() {
    // The lookup answers for DL1ABC alone, with blanks after the call as padding. The expected
    // <QSL_VIA:5>W3HNK shows that the padding must go before the length is counted; an empty
    // answer leaves the field out.
    return {bands, countries, dxcc,
            [](std::string_view call) { return call == "DL1ABC" ? "W3HNK   " : ""; }, "K1ZZ"};
  }
};

// The writer comes from the caller, so what it remembers lasts from one call to the next. The
// output is new each time and holds one contact only.
std::string Written(ContactWriter& writer, const QsoRecord& rec, std::string_view remark) {
  AdifWriter out;
  writer.Write(out, rec, remark);
  return std::string(out.Text());
}

// On the stored two-digit year, month, day, hour and minute.
QsoRecord Contact(const char* call, const char* mode, const char* freq,
                  std::array<std::uint8_t, 5> when = {0, 1, 1, 0, 0}) {
  // The stored year has no century. The expected records read 94 as 1994 and 50 as 1950, but 7 as
  // 2007 and 24 as 2024.
  QsoRecord rec;
  rec.Call = call;
  rec.Mode = mode;
  rec.Freq = freq;
  rec.Year = when[0];
  rec.Month = when[1];
  rec.Day = when[2];
  rec.Hour = when[3];
  rec.Minute = when[4];
  return rec;
}

TEST(AdifContactWriter, WritesEachFieldAsItsTableSays) {
  struct Case {
    const char* what;
    QsoRecord rec;
    const char* remark;
    const char* written;
  };
  // The plain case: mode, frequency and country are all found in the tables, so neither
  // APP_KELVO_FREQ nor APP_KELVO_MODE is needed. The frequency also yields BAND, and the country
  // yields CONT and DXCC.
  QsoRecord full = Contact("DL1ABC", "CW", "14.025", {94, 7, 4, 9, 5});
  full.HisRst = 599;
  full.MyRst = -3;
  full.Name = "Hans";
  full.Qth = "Berlin";
  full.QslFlags = kQslSentBit | kQslReceivedBit;
  full.State = "BE";
  full.County = "Mitte";
  full.Awards = "DLD B01";
  full.Country = "Fredonia";
  full.CqZone = 14;
  full.ItuZone = 28;
  // USB goes out as MODE SSB with SUBMODE USB. The frequency 14.10 is written a second time as
  // APP_KELVO_FREQ, which 14.025 above is not. The name's four stored bytes become five in UTF-8,
  // and NAME's length counts the five.
  QsoRecord submode = Contact("QX1AB", "USB", "14.10", {7, 12, 31, 23, 59});
  submode.Name = "Ren\x82";
  // The frequency "B" names a satellite row and gives two bands instead of a FREQ. The time 24:05
  // on 29 February 2024 becomes 00:05 on 1 March, and "UnKnown Country" must not go out as a
  // COUNTRY.
  QsoRecord noCountry = Contact("K1XX", "FM", "B", {24, 2, 29, 24, 5});
  noCountry.Country = "UnKnown Country";
  // Atlantis is in no table, so COUNTRY is written without CONT and DXCC. CQ zones end at 40 and
  // ITU zones at 90, so 41 and 91 lie just past the limits and both fields are left out.
  QsoRecord unknown = Contact("K1XX", "XYZ", "A", {50, 1, 1, 0, 0});
  unknown.QslFlags = kQslReceivedBit;
  unknown.Country = "Atlantis";
  unknown.CqZone = 41;
  unknown.ItuZone = 91;
  const Case cases[] = {
      {"every field", full, "QSL via bureau",
       "<CALL:6>DL1ABC <QSO_DATE:8>19940704 <TIME_ON:4>0905 <FREQ:6>14.025 <BAND:3>20m "
       "<MODE:2>CW <RST_SENT:3>599 <RST_RCVD:2>-3 <NAME:4>Hans <QTH:6>Berlin <QSL_SENT:1>Y "
       "<QSL_RCVD:1>Y <QSL_VIA:5>W3HNK <STATE:2>BE <CNTY:5>Mitte <COUNTRY:8>Fredonia <CONT:2>EU "
       "<DXCC:3>230 <CQZ:2>14 <ITUZ:2>28 <COMMENT:14>QSL via bureau <STATION_CALLSIGN:4>K1ZZ "
       "<APP_KELVO_AWARDS:7>DLD B01 <EOR>\n"},
      {"a submode, a frequency kept as its text, code page 437 as UTF-8", submode, "",
       "<CALL:5>QX1AB <QSO_DATE:8>20071231 <TIME_ON:4>2359 <FREQ:5>14.10 <BAND:3>20m "
       "<MODE:3>SSB <SUBMODE:3>USB <NAME:5>Ren\xC3\xA9 <QSL_SENT:1>N <QSL_RCVD:1>N "
       "<STATION_CALLSIGN:4>K1ZZ <APP_KELVO_FREQ:5>14.10 <EOR>\n"},
      {"a mode ADIF does not know on a satellite row, zones out of range", unknown, "a <b> \x82",
       "<CALL:4>K1XX <QSO_DATE:8>19500101 <TIME_ON:4>0000 <PROP_MODE:3>SAT <BAND:2>2m "
       "<BAND_RX:3>10m <SAT_MODE:1>A <MODE:3>XYZ <QSL_SENT:1>N "
       "<QSL_RCVD:1>Y <COUNTRY:8>Atlantis <COMMENT:8>a <b> \xC3\xA9 <STATION_CALLSIGN:4>K1ZZ "
       "<APP_KELVO_FREQ:1>A <APP_KELVO_MODE:3>XYZ <EOR>\n"},
      {"no country, the other satellite row, 24:05 as the next day's 00:05", noCountry, "",
       "<CALL:4>K1XX <QSO_DATE:8>20240301 <TIME_ON:4>0005 <PROP_MODE:3>SAT <BAND:4>70cm "
       "<BAND_RX:2>2m <SAT_MODE:1>B <MODE:2>FM <QSL_SENT:1>N <QSL_RCVD:1>N "
       "<STATION_CALLSIGN:4>K1ZZ <APP_KELVO_FREQ:1>B <EOR>\n"},
  };
  Tables t;
  const ExportTables tables = t.Export();
  for (const Case& c : cases) {
    // A new writer for each case, so no expected record can depend on what an earlier contact left
    // behind.
    ContactWriter writer(tables);
    EXPECT_EQ(Written(writer, c.rec, c.remark), c.written) << c.what;
  }
}

TEST(AdifContactWriter, ADateOrTimeThatIsNoneIsLeftOutAndSaid) {
  struct Case {
    // 2023 is no leap year and 2024 is one; the stored year 0 means 2000, a leap year too because
    // 400 divides it. Hour 24 is carried into the next day and reported as Corrected, across the
    // year's end as well: 31 December 2023 at 24:00 becomes 1 January 2024 at 00:00. Hour 25 is
    // refused.
    std::array<std::uint8_t, 5> when;  // year, month, day, hour, minute as stored
    ContactWriter::Outcome outcome;
    const char* date;  // QSO_DATE and TIME_ON written, "" when left out
  } cases[] = {
      {{23, 2, 30, 12, 0}, ContactWriter::Outcome::LeftOut, ""},
      {{23, 2, 29, 12, 0}, ContactWriter::Outcome::LeftOut, ""},
      {{24, 2, 29, 12, 0}, ContactWriter::Outcome::Written, "20240229 1200"},
      {{0, 2, 29, 12, 0}, ContactWriter::Outcome::Written, "20000229 1200"},
      {{23, 4, 31, 12, 0}, ContactWriter::Outcome::LeftOut, ""},
      {{23, 12, 31, 24, 0}, ContactWriter::Outcome::Corrected, "20240101 0000"},
      {{23, 5, 1, 25, 0}, ContactWriter::Outcome::LeftOut, ""},
  };
  Tables t;
  const ExportTables tables = t.Export();
  for (const Case& c : cases) {
    ContactWriter writer(tables);
    AdifWriter out;
    const std::string when = std::to_string(c.when[1]) + "/" + std::to_string(c.when[2]) + "/" +
                             std::to_string(c.when[0]) + " " + std::to_string(c.when[3]);
    EXPECT_EQ(writer.Write(out, Contact("DL1ABC", "CW", "14.025", c.when), ""), c.outcome) << when;
    const std::string text(out.Text());
    // A contact that is left out must leave nothing in the output, not even the start of a record,
    // and the reason is then to be had from Why.
    if (*c.date == '\0') {
      EXPECT_EQ(text, "") << when;
      EXPECT_NE(writer.Why().find("is none of the calendar"), std::string::npos) << writer.Why();
      continue;
    }
    const std::string date(c.date);
    // The expected text is cut at its blank: "20240229 1200" gives the date from its first 8
    // characters and the time from position 9 on.
    EXPECT_NE(text.find("<QSO_DATE:8>" + date.substr(0, 8) + " <TIME_ON:4>" + date.substr(9)),
              std::string::npos)
        << when << ": " << text;
  }
}

// A control byte in a field of otherwise plain ASCII (a foreign or damaged
// logbook) goes out as the code page's character in UTF-8, never raw: the
// record holds only the control bytes it holds for plain text.
TEST(AdifContactWriter, NoControlByteOfAFieldGoesOutRaw) {
  Tables t;
  const ExportTables tables = t.Export();
  ContactWriter writer(tables);
  auto controls = [](const std::string& text) {
    // The byte is made unsigned first: where char is signed, the bytes of UTF-8 characters are
    // negative and would all count as below 0x20.
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  };
  QsoRecord plain = Contact("DL1ABC", "CW", "14.025");
  plain.Name = "AxB";
  // The measure for the loop below: the same contact with a printable letter where the control
  // byte will stand, so only the record's own line end is counted.
  const std::string plainText = Written(writer, plain, "AxB");
  std::vector<int> bytes;
  for (int b = 0; b < 0x20; ++b) bytes.push_back(b);
  bytes.push_back(0x7F);
  for (int b : bytes) {
    // Joined from a string and a single char, so byte 0 becomes part of the field and does not end
    // it.
    const std::string field = std::string("A") + static_cast<char>(b) + "B";
    QsoRecord rec = plain;
    rec.Name = field;
    rec.Qth = field;
    const std::string text = Written(writer, rec, field);
    EXPECT_EQ(controls(text), controls(plainText)) << "byte " << b;
    const std::string shown = Cp437ToUtf8(field);
    // The length in the tag must be that of the UTF-8 text, which can be longer than the three
    // stored bytes.
    EXPECT_NE(text.find("<NAME:" + std::to_string(shown.size()) + ">" + shown), std::string::npos)
        << text;
    EXPECT_NE(text.find("<COMMENT:" + std::to_string(shown.size()) + ">" + shown),
              std::string::npos)
        << text;
  }
}

TEST(AdifContactWriter, WhatItRemembersNeverChangesARecord) {
  Tables t;
  const ExportTables tables = t.Export();
  ContactWriter writer(tables);
  // More frequency texts, mode names and countries than the writer keeps,
  // each met twice: the second time after its table was emptied.
  const int texts = static_cast<int>(ContactWriter::kMostRemembered) + 10;
  // The second round starts over at k = 0 with contacts the writer has met before, by which time
  // more texts than it can keep have gone through it.
  for (int i = 0; i < 2 * texts; ++i) {
    const int k = i % texts;
    QsoRecord rec = Contact("DL1ABC", "", "");
    // Each k gives its own frequency text and its own mode name: k = 65 gives "5.2", and k = 705
    // gives "MDBB". Zones up to 49 bring in CQ zones out of range, and every seventh country is
    // one the tables know.
    rec.Freq = std::to_string(k % 30) + "." + std::to_string(k / 30);
    rec.Mode = {'M', static_cast<char>('A' + k % 26), static_cast<char>('A' + k / 26 % 26),
                static_cast<char>('A' + k / 676)};
    rec.Country = k % 7 == 0 ? "Fredonia" : "Land " + std::to_string(k);
    rec.CqZone = static_cast<std::uint8_t>(k % 50);
    rec.ItuZone = 28;
    ContactWriter fresh(tables);
    ASSERT_EQ(Written(writer, rec, ""), Written(fresh, rec, "")) << "contact " << i;
  }
}

TEST(AdifContactWriter, AFullFrequencyTableNeverChangesARecord) {
  Tables t;
  const ExportTables tables = t.Export();
  ContactWriter writer(tables);
  // More seven-character frequency texts than the writer keeps, each met
  // twice (the second time after the table was emptied, for the first
  // ones), checked against a fresh writer where the table is full.
  const int texts = static_cast<int>(ContactWriter::kMostFrequencies) + 10;
  std::vector<std::string> first(static_cast<std::size_t>(texts));
  for (int i = 0; i < 2 * texts; ++i) {
    const int k = i % texts;
    QsoRecord rec = Contact("DL1ABC", "", "");
    char freq[16];
    // k = 123456 gives "124.456". The whole part stays within 1 to 440, so the text has at most
    // seven characters, and no two k below 440,000 share one.
    std::snprintf(freq, sizeof freq, "%d.%03d", 1 + k / 1000 % 440, k % 1000);
    rec.Freq = freq;
    const std::string written = Written(writer, rec, "");
    // The first round keeps each record as written, and the second must repeat it. That alone
    // would not notice a record that is wrong both times, so some are also held against a writer
    // that remembers nothing, the last k among them.
    if (i < texts) {
      first[static_cast<std::size_t>(k)] = written;
    } else {
      ASSERT_EQ(written, first[static_cast<std::size_t>(k)]) << "contact " << i;
    }
    if (k % 9973 == 0 || k + 1 == texts) {
      ContactWriter fresh(tables);
      ASSERT_EQ(written, Written(fresh, rec, "")) << "contact " << i;
    }
  }
}

}  // namespace
}  // namespace kelvo::test

// The records that real files hold and that an import must take: one
// record a case, imported into a logbook of its own, with what the contact
// holds and whether the statistics count it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

// What the statistics count, worked and confirmed, over every country.
CountPair Counted(const LogSummary& summary) {
  // Modes and bands are numbered from 1, so both loops run up to and including their last number.
  // A contact that no cell counted leaves both sums at 0.
  CountPair all;
  for (const CountryCounts& c : summary.Countries())
    for (int m = 1; m <= kSummaryModes; ++m)
      for (int b = 1; b <= kSummaryBands; ++b) {
        all.worked += c.counts.At(m, b).worked;
        all.confirmed += c.counts.At(m, b).confirmed;
      }
  return all;
}

// One record and what must come of it. The defaults describe an ordinary contact that is imported
// and counted, so a case names only what differs, up to the last member it has to set.
struct Case {
  const char* name;
  const char* fields;  // between CALL ... and <EOR>; "" leaves the default out
  const char* call = "QX1AB";
  bool eqsl = false;  // --eqsl
  // Expected: nullptr freq for a rejected record.
  const char* freq = "14.2";
  // The mode as the logbook holds it, not as the file gives it: FT8 and JT65A both become PCK, and
  // DIGITALVOICE becomes SSB.
  const char* mode = "SSB";
  const char* country = "Ruritania";
  int hisRst = 0;
  bool confirmed = false;
  // False for a contact that is kept in the logbook but has no place in the statistics, for want
  // of a band row or of a country.
  bool counted = true;
  // Text after the record's line, used to show that nothing behind an end-of-file tag is read as a
  // record.
  const char* trailer = "";
};

// The length is the value's size in bytes, as ADIF's tags want it: CALL and QX1AB give
// "<CALL:5>QX1AB " with the blank that parts it from the next field.
std::string Field(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

TEST(AdifImportCases, EachRecordOfARealFile) {
  // Defaults of each record: QSO_DATE 20230704, TIME_ON 1000, FREQ 14.2, MODE SSB
  // unless the case's fields name them.
  const Case cases[] = {
      {"FT8 is taken by its mode group as the data mode", "<MODE:3>FT8", "QX1AB", false, "14.2",
       "PCK"},
      {"FT4 under MFSK by its submode", "<MODE:4>MFSK <SUBMODE:3>FT4", "QX1AB", false, "14.2",
       "PCK"},
      {"PSK31, JT65A, OLIVIA and VARA are data", "<MODE:3>PSK <SUBMODE:5>PSK31", "QX1AB", false,
       "14.2", "PCK"},
      {"a deprecated submode as the mode", "<MODE:5>JT65A", "QX1AB", false, "14.2", "PCK"},
      {"OLIVIA", "<MODE:6>OLIVIA <SUBMODE:12>OLIVIA 8/250", "QX1AB", false, "14.2", "PCK"},
      {"VARA HF under DYNAMIC", "<MODE:7>DYNAMIC <SUBMODE:7>VARA HF", "QX1AB", false, "14.2",
       "PCK"},
      {"digital voice is phone", "<MODE:12>DIGITALVOICE <SUBMODE:5>DSTAR", "QX1AB", false, "14.2",
       "SSB"},
      {"SSTV is an image mode, counted as phone", "<MODE:4>SSTV", "QX1AB", false, "14.2", "SSB"},
      {"a mode that is no ADIF mode rejects", "<MODE:3>XYZ", "QX1AB", false, nullptr},
      {"60 m has no band row: kept, counted nowhere", "<FREQ:5>5.357 <BAND:3>60m", "QX1AB", false,
       "5.357", "SSB", "Ruritania", 0, false, false},
      {"70 cm by BAND alone: ADIF's lower limit", "<BAND:4>70cm", "QX1AB", false, "420.0", "SSB",
       "Ruritania", 0, false, false},
      {"2190 m", "<FREQ:6>0.1365", "QX1AB", false, "0.1365", "SSB", "Ruritania", 0, false, false},
      {"a band ADIF does not have rejects without FREQ", "<BAND:3>99m", "QX1AB", false, nullptr},
      {"a prefix before the slash: kept, counted nowhere", "", "FY/WE9G", false, "14.2", "SSB",
       "UnKnown Country", 0, false, false},
      {"9A/VE3ZIK", "", "9A/VE3ZIK", false, "14.2", "SSB", "UnKnown Country", 0, false, false},
      {"4O/YU0W/P", "", "4O/YU0W/P", false, "14.2", "SSB", "UnKnown Country", 0, false, false},
      {"a call no part of which passes rejects", "", "A/B/CD", false, nullptr},
      {"DXCC alone finds its entity over the prefix's", "<DXCC:3>230", "QX1AB", false, "14.2",
       "SSB", "Fredonia"},
      {"COUNTRY alone finds its entity", "<COUNTRY:9>Tiny Isle", "QX1AB", false, "14.2", "SSB",
       "Tiny Isle"},
      {"DXCC beats a COUNTRY of another entity", "<DXCC:3>230 <COUNTRY:9>Tiny Isle", "QX1AB", false,
       "14.2", "SSB", "Fredonia"},
      {"a deleted entity's DXCC is not traded for another", "<DXCC:2>85", "QX1AB", false, "14.2",
       "SSB", "UnKnown Country"},
      {"QSL_RCVD V confirms", "<QSL_RCVD:1>V", "QX1AB", false, "14.2", "SSB", "Ruritania", 0, true},
      {"LOTW_QSL_RCVD V confirms", "<LOTW_QSL_RCVD:1>V", "QX1AB", false, "14.2", "SSB", "Ruritania",
       0, true},
      {"EQSL_QSL_RCVD Y does not confirm by default", "<EQSL_QSL_RCVD:1>Y", "QX1AB", false, "14.2",
       "SSB", "Ruritania", 0, false},
      {"EQSL_QSL_RCVD Y confirms when asked", "<EQSL_QSL_RCVD:1>Y", "QX1AB", true, "14.2", "SSB",
       "Ruritania", 0, true},
      {"30 February is no date", "<QSO_DATE:8>20230230", "QX1AB", false, nullptr},
      {"29 February of a common year is none", "<QSO_DATE:8>20230229", "QX1AB", false, nullptr},
      {"29 February 2024 is one", "<QSO_DATE:8>20240229"},
      {"1929 is before ADIF's dates", "<QSO_DATE:8>19291231", "QX1AB", false, nullptr},
      {"1930 is ADIF's first year", "<QSO_DATE:8>19300101"},
      {"24:00 is no time", "<TIME_ON:4>2400", "QX1AB", false, nullptr},
      {"a report with dB takes its number", "<RST_SENT:7>59+20dB", "QX1AB", false, "14.2", "SSB",
       "Ruritania", 59},
      {"CW's cut numbers", "<RST_SENT:3>5NN", "QX1AB", false, "14.2", "SSB", "Ruritania", 599},
      {"a signed report", "<RST_SENT:3>+03", "QX1AB", false, "14.2", "SSB", "Ruritania", 3},
      {"all digits of a frequency rounded", "<FREQ:10>14.0745678", "QX1AB", false, "14.0746"},
      {"rounding up stays below a band's lower edge", "<FREQ:10>13.9999996", "QX1AB", false,
       "13.9999", "SSB", "Ruritania", 0, false, false},
      {"rounding down stays above a band's upper edge", "<FREQ:10>14.3500004", "QX1AB", false,
       "14.3501", "SSB", "Ruritania", 0, false, false},
      {"rounding that carries", "<FREQ:9>7.0999996", "QX1AB", false, "7.1"},
      {"<EOF> ends the file", "", "QX1AB", false, "14.2", "SSB", "Ruritania", 0, false, true,
       "<EOF>\n<CALL:5>QX2AB"},
      {"<APP_LoTW_EOF> ends the file", "", "QX1AB", false, "14.2", "SSB", "Ruritania", 0, false,
       true, "\n<APP_LoTW_EOF>\n"},
  };
  const CountryList countries = SmallCountryList();
  for (const Case& c : cases) {
    std::string record = Field("CALL", c.call);
    const std::string fields = c.fields;
    // The search includes the "<" and the colon, so a SUBMODE in the case's fields does not count
    // as a MODE and the default is left out only for the field itself.
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"QSO_DATE", "20230704"},
                                      {"TIME_ON", "1000"},
                                      {"MODE", "SSB"}})
      if (fields.find(std::string("<") + name + ":") == std::string::npos)
        record += Field(name, value);
    // A case with BAND and no FREQ gets no default frequency, or the 70cm and 99m cases would
    // never test what the band alone leads to.
    if (fields.find("<FREQ:") == std::string::npos && fields.find("<BAND:") == std::string::npos)
      record += Field("FREQ", "14.2");
    record += fields + " <EOR>\n" + c.trailer;
    test::TempDir dir;
    dir.Write("IN.ADI", record);
    OpenLog log;
    // Both numbers are known by name here. 230 leads to a country of the list, while the contact
    // with 85 must end up without a country and not take the one its prefix would give.
    log.dxcc.AddLine("230\tFredonia");
    log.dxcc.AddLine("85\tBonaire, Curacao");
    ASSERT_TRUE(log.Open(dir.Path()));
    ImportOptions options;
    options.eqslConfirms = c.eqsl;
    RecordingListener notes;
    const ImportResult r = log.Import(countries, dir.File("IN.ADI"), options, &notes);
    // Complete even when the record is rejected: a bad record does not stop an import, only a file
    // that cannot be read on does.
    EXPECT_TRUE(r.complete) << c.name << ": " << r.failure;
    const std::string said = notes.notes.empty() ? "" : notes.notes.front().text;
    // Also checks the trailers: the unfinished QX2AB behind <EOF> would be a second record if
    // reading went on.
    EXPECT_EQ(r.records, 1) << c.name;
    // A rejected record leaves no contact to read back, so the case ends here.
    if (c.freq == nullptr) {
      EXPECT_EQ(r.rejected, 1) << c.name;
      EXPECT_EQ(r.imported, 0) << c.name;
      continue;
    }
    ASSERT_EQ(r.imported, 1) << c.name << ": " << said;
    EXPECT_EQ(r.rejected, 0) << c.name << ": " << said;
    QsoRecord rec;
    std::string remark;
    ASSERT_TRUE(log.log.ReadContact(1, rec, remark)) << c.name;
    // Compared as text, at most 7 characters long. 14.0745678 becomes 14.0746, but 13.9999996 must
    // become 13.9999: rounded to 14 it would lie inside the 20 m band. In the same way 14.3500004
    // becomes 14.3501 and stays above the band, while 7.0999996 may carry to 7.1, which crosses no
    // edge.
    EXPECT_EQ(rec.Freq, c.freq) << c.name;
    EXPECT_EQ(rec.Mode, c.mode) << c.name;
    EXPECT_EQ(rec.Country, c.country) << c.name;
    EXPECT_EQ(rec.HisRst, c.hisRst) << c.name;
    EXPECT_EQ((rec.QslFlags & kQslReceivedBit) != 0, c.confirmed) << c.name;
    // A confirmed contact counts as worked and as confirmed; one that is not counted must add to
    // neither.
    EXPECT_EQ(Counted(log.summary),
              (CountPair{c.counted ? 1 : 0, c.counted && c.confirmed ? 1 : 0}))
        << c.name;
  }
}

// What the summary tells of the contacts it could not count, and of the
// modes it mapped.
TEST(AdifImportCases, TheSummarySaysWhatWasNotCountedAndWhy) {
  test::TempDir dir;
  dir.Write("IN.ADI",
            "<CALL:5>QX1AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 <FREQ:5>5.357 <MODE:3>FT8 <EOR>\n"
            "<CALL:5>QX2AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 <FREQ:5>5.360 <MODE:3>FT8 <EOR>\n"
            "<CALL:7>FY/WE9G <QSO_DATE:8>20230704 <TIME_ON:4>1000 <FREQ:4>14.2 <MODE:2>CW <EOR>\n"
            "<CALL:5>QX3AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 <FREQ:4>14.2 <MODE:3>SSB "
            "<DXCC:2>85 <EOR>\n");
  OpenLog log;
  // Only 230 is entered, so the 85 of the last record is a number without a country, which the
  // import counts in unlistedDxcc.
  log.dxcc.AddLine("230\tFredonia");
  ASSERT_TRUE(log.Open(dir.Path()));
  const ImportResult r = log.Import(SmallCountryList(), dir.File("IN.ADI"));
  EXPECT_EQ(r.imported, 4);
  EXPECT_EQ(r.unlistedDxcc, 1);
  // The two 60m contacts appear twice, once for the mapped mode and once for the missing band row.
  // FY/WE9G is listed under its call and QX3AB under its DXCC number, each for one reason only. CW
  // and SSB are held as they are and get no line.
  const std::vector<std::string> expected = {
      "mode FT8 as PCK (mode group DATA): 2 contacts",
      "2 contacts counted in no band of the statistics: no band row for 60m: Band Setup can add "
      "one",
      "1 contact counted nowhere in the statistics: a prefix before the slash of the call, which "
      "the call check refuses",
      "1 contact without a country: a DXCC number the country list has no row for",
  };
  // The lists are compared whole, so the order of the lines and the choice between "contact" and
  // "contacts" are checked too.
  EXPECT_EQ(ImportSummaryLines(r), expected);
}

TEST(AdifImportNotes, RepeatedKindsAreShownForTheirFirstFewOnly) {
  // Notes that differ only in a call or a number are one kind, and three of a kind are shown.
  // Another word makes another kind, as "places" does against "characters". Rejections are shown
  // however many of their kind came before.
  ImportNoteDigest digest;
  struct Note {
    const char* text;
    bool rejected;
    bool shown;
  } notes[] = {
      {"no country found for 1N7N (its prefix is unknown)", false, true},
      {"no country found for 2N8N (its prefix is unknown)", false, true},
      {"no country found for 1N7N (its prefix is unknown)", false, true},
      {"no country found for VP2/AA7V (its prefix is unknown)", false, false},  // the fourth
      {"no country found for 1N7N (its prefix is unknown)", true, true},        // a rejection
      {"NAME: characters the logbook cannot hold became \"?\"", false, true},
      {"FREQ 14.0745678 cut to 7 characters", false, true},
      {"FREQ 7.0745678 cut to 7 characters", false, true},
      {"FREQ 3.5 cut to 7 characters", false, true},
      {"FREQ 1.8 cut to 7 characters", false, false},
      {"FREQ 1.8 cut to 7 places", false, true},  // another word: another kind
      {"no country found for 3N9N (its prefix is unknown)", false, false},
  };
  std::int64_t line = 0;
  for (const Note& n : notes)
    EXPECT_EQ(digest.Take({++line, n.rejected, n.text}), n.shown) << line << ": " << n.text;
  const std::vector<ImportNoteDigest::NotShown> unshown = digest.Unshown();
  ASSERT_EQ(unshown.size(), 2u);
  EXPECT_EQ(unshown[0].first.line, 1);
  EXPECT_EQ(unshown[0].count, 2);
  EXPECT_EQ(unshown[1].first.text, "FREQ 14.0745678 cut to 7 characters");
  EXPECT_EQ(unshown[1].count, 1);
  // Beyond the kinds it keeps, a new kind is only counted.
  ImportNoteDigest many;
  // The texts differ in how many a's and b's they hold, not in a number, which would make them all
  // one kind: i = 0 gives "kind ab" and i = 27 gives "kind aabb".
  for (std::size_t i = 0; i < ImportNoteDigest::kMostKinds; ++i)
    ASSERT_TRUE(many.Take(
        {1, false, "kind " + std::string(i % 26 + 1, 'a') + std::string(i / 26 + 1, 'b')}));
  EXPECT_FALSE(many.Take({2, false, "kind z"}));
  EXPECT_EQ(many.OthersUnshown(), 1);
  // A kind that was taken in before the digest filled up keeps its own count: this is only its
  // second note, so it is still shown.
  EXPECT_TRUE(many.Take({3, false, "kind ab"}));
}

}  // namespace
}  // namespace kelvo::test

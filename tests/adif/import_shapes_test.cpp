// ADIF files in the shapes other programs write, imported: what goes in,
// what is rejected with which line and reason, and what a second import
// and an import of confirmations do.
#include <gtest/gtest.h>

#include "adif/logbook_check.h"
#include "platform/files.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

// Line numbers are those of this text.
const char* const kForeign =
    "Log of a contest program\r\n"                                                     // 1
    "<ADIF_VER:5>3.1.0 <programid:4>TEST\r\n"                                          // 2
    "<eoh>\r\n"                                                                        // 3
    "<call:6>DL1ABC<qso_date:8>20230704<time_on:6>093015<freq:9>14.074000<mode:3>FT8"  // 4
    "<rst_sent:3>-11<rst_rcvd:3>+04<eor>\r\n"
    "<CALL:5>QX1AB\r\n"                                                                      // 5
    "<QSO_DATE:8>20230704\r\n"                                                               // 6
    "<TIME_ON:4>1000\r\n"                                                                    // 7
    "<BAND:3>20m\r\n"                                                                        // 8
    "<MODE:3>SSB<SUBMODE:3>USB <NAME:16>A Very Long Name\r\n"                                // 9
    "<EOR>\r\n"                                                                              // 10
    "<Call:5>QX2CD <qso_date:8>20230705 <time_on:4>1100 <FREQ:6:N>7.0100 <mode:2>CW "        // 11
    "<comment:13>two\nlines too <eor>\r\n"                                                   // 12
    "<CALL:5>QX9ZZ <QSO_DATE:8>20230705 <TIME_ON:4>1200 <FREQ:5>5.357 <MODE:2>CW <EOR>\r\n"  // 13
    "<CALL5>QX4GH <QSO_DATE:8>20230705 <TIME_ON:4>1230 <FREQ:4>7.02 <MODE:2>CW <EOR>\r\n"    // 14
    "<CALL:5>QX3EF <QSO_DATE:8>20230705 <TIME_ON:4>1300 <FREQ:5>7.020 <MODE:2>CW\r\n";       // 15

// One note the import is expected to send, in the order the listener receives them. The tests look
// for `words` as a part of the note's text, so the wording around it may change freely.
struct Expected {
  std::int64_t line;
  bool rejected;
  const char* words;
};

// Imports the same text four times into one logbook: as it is, again unchanged, then twice with a
// mapping for FT8. The later counts depend on what the earlier imports stored, so the order of the
// steps matters.
TEST(AdifImportShapes, RecordsOfOtherProgramsWithTheirReportsAndCounts) {
  test::TempDir dir;
  dir.Write("FOREIGN.ADI", std::string(kForeign));
  const CountryList countries = SmallCountryList();
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  RecordingListener listener;
  ImportResult r = log.Import(countries, dir.File("FOREIGN.ADI"), {}, &listener);
  EXPECT_TRUE(r.complete) << r.failure;
  // Rejected records count too: 4 imported and 2 rejected make 6. The header before <eoh> is no
  // record.
  EXPECT_EQ(r.records, 6);
  // FT8 comes in by its mode group, 5.357 MHz on no band row.
  EXPECT_EQ(r.imported, 4);
  EXPECT_EQ(r.rejected, 2);
  const Expected expected[] = {
      {8, false, "lower limit 14.0 of band 20m"},
      {9, false, "NAME \"A Very Long Name\" cut to 10"},
      {14, true, "tag <CALL5> has no length"},
      {15, true, "no <EOR>"},
  };
  // Stops the test on a wrong number of notes, since the loop below indexes both lists by the same
  // i.
  ASSERT_EQ(listener.notes.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ImportNote& n = listener.notes[i];
    EXPECT_EQ(n.line, expected[i].line) << n.text;
    EXPECT_EQ(n.rejected, expected[i].rejected) << n.text;
    EXPECT_NE(n.text.find(expected[i].words), std::string::npos) << n.text;
  }
  // Keyed by the sentence shown to the operator, with the number of records it applies to.
  EXPECT_EQ(r.modeMappings,
            (std::map<std::string, std::int64_t>{{"FT8 as PCK (mode group DATA)", 1}}));
  // The 5.357 MHz contact is still among the four imported; it is only counted here under its
  // band's name.
  EXPECT_EQ(r.noBandRow, (std::map<std::string, std::int64_t>{{"60m", 1}}));

  // The rejected records, verbatim, beside the input.
  EXPECT_EQ(r.reportPath, dir.File("FOREIGN.rejected.adi"));
  auto bytes = ReadWholeFile(r.reportPath);
  ASSERT_TRUE(bytes);
  const std::string rejected(bytes->begin(), bytes->end());
  // The unfinished record is kept up to the end of the input, its last line break included.
  for (const char* raw :
       {"<CALL:5>QX3EF <QSO_DATE:8>20230705 <TIME_ON:4>1300 <FREQ:5>7.020 <MODE:2>CW\r\n"})
    EXPECT_NE(rejected.find(raw), std::string::npos) << raw;

  // What was imported, field by field.
  QsoRecord rec;
  std::string remark;
  // Contacts are numbered from 1 in the order of the input, so 1 to 4 are the four records
  // accepted.
  ASSERT_TRUE(log.log.ReadContact(1, rec, remark));
  EXPECT_EQ(rec.Mode, "PCK");
  // Trailing zeros go: 14.074000 is stored as 14.074, and 7.0100 below as 7.01.
  EXPECT_EQ(rec.Freq, "14.074");
  EXPECT_EQ(rec.HisRst, -11);
  EXPECT_EQ(rec.MyRst, 4);
  ASSERT_TRUE(log.log.ReadContact(2, rec, remark));
  EXPECT_EQ(rec.Call, "QX1AB");
  EXPECT_EQ(rec.Freq, "14.0");
  EXPECT_EQ(rec.Mode, "SSB");
  EXPECT_EQ(rec.Name, "A Very Lon");
  EXPECT_EQ(rec.Country, "Ruritania");
  // The year is held with two digits: 23 * 10000 + 7 * 100 + 4 = 230704.
  EXPECT_EQ(rec.Year * 10000 + rec.Month * 100 + rec.Day, 230704);
  ASSERT_TRUE(log.log.ReadContact(3, rec, remark));
  EXPECT_EQ(rec.Freq, "7.01");
  EXPECT_EQ(rec.Hour * 100 + rec.Minute, 1100);
  EXPECT_EQ(remark, "two lines too");
  ASSERT_TRUE(log.log.ReadContact(4, rec, remark));
  EXPECT_EQ(rec.Freq, "5.357");

  // Once more: all duplicates; with FT8 mapped elsewhere the FT8 contact is
  // a new one under that mode.
  EXPECT_EQ(log.Import(countries, dir.File("FOREIGN.ADI")).duplicates, 4);
  ImportOptions mapped;
  // The mode is part of what makes a duplicate. The stored contact is PCK, so the same record read
  // as RTTY matches nothing and is added as contact 5, while the other three still match.
  mapped.overrides = {{"FT8", "RTTY"}};
  ImportResult again = log.Import(countries, dir.File("FOREIGN.ADI"), mapped);
  EXPECT_EQ(again.imported, 1);
  EXPECT_EQ(again.duplicates, 3);
  EXPECT_EQ(again.rejected, 2);
  EXPECT_EQ(again.modeMappings,
            (std::map<std::string, std::int64_t>{{"FT8 as RTTY (your mapping)", 1}}));
  ASSERT_TRUE(log.log.ReadContact(5, rec, remark));
  EXPECT_EQ(rec.Mode, "RTTY");
  // Contact 5 now holds the RTTY version, so the same mapping finds nothing new.
  EXPECT_EQ(log.Import(countries, dir.File("FOREIGN.ADI"), mapped).imported, 0);
}

TEST(AdifImportShapes, AFieldLongerThanTheRestOfTheFileRejectsItsRecord) {
  test::TempDir dir;
  dir.Write("CUT.ADI",
            std::string("<CALL:5>QX1AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 <MODE:2>CW <EOR>\n"
                        "<CALL:5>QX2CD <QSO_DATE:8>20230704\n<COMMENT:40>cut short"));
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  RecordingListener listener;
  ImportResult r = log.Import(SmallCountryList(), dir.File("CUT.ADI"), {}, &listener);
  EXPECT_EQ(r.imported, 0);
  ASSERT_EQ(r.rejected, 2);
  EXPECT_EQ(listener.notes[0].line, 1);
  EXPECT_NE(listener.notes[0].text.find("no FREQ and no BAND"), std::string::npos);
  EXPECT_EQ(listener.notes[1].line, 3);
  EXPECT_NE(listener.notes[1].text.find("COMMENT of length 40 runs past the end"),
            std::string::npos)
      << listener.notes[1].text;
}

// A confirmation service's file: the same contacts, confirmed.
TEST(AdifImportShapes, ConfirmationsAreCountedOnce) {
  test::TempDir dir;
  const CountryList countries = SmallCountryList();
  dir.Write("LOG.ADI", std::string("<CALL:5>QX1AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"
                                   "<CALL:5>QX2CD <QSO_DATE:8>20230704 <TIME_ON:4>1010 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"));
  // Times carry seconds and the band replaces the frequency, yet both records must match those of
  // LOG.ADI: 100012 meets 1000, and 20M meets 14.200. Only the first says Y; the N of the second
  // must confirm nothing.
  dir.Write("LOTW.ADI", std::string("header\n<EOH>\n"
                                    "<CALL:5>QX1AB <QSO_DATE:8>20230704 <TIME_ON:6>100012 "
                                    "<BAND:3>20M <MODE:3>SSB <LOTW_QSL_RCVD:1>Y <EOR>\n"
                                    "<CALL:5>QX2CD <QSO_DATE:8>20230704 <TIME_ON:6>101000 "
                                    "<BAND:3>20M <MODE:3>SSB <QSL_RCVD:1>N <EOR>\n"));
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  ASSERT_EQ(log.Import(countries, dir.File("LOG.ADI")).imported, 2);
  const int ssb = 1, band20 = 5;
  // Looks the country up anew at each call, so every check reads the counts as they are then. The
  // pair is contacts worked, then contacts confirmed.
  auto ruritania = [&] {
    return log.summary.Countries()[log.summary.FindCountryNode("Ruritania")].counts.At(ssb, band20);
  };
  EXPECT_EQ(ruritania(), (CountPair{2, 0}));

  ImportOptions confirmations;
  confirmations.confirmations = true;
  // The second run finds the first contact already confirmed: it reports 0 confirmed, and the
  // counts stay at 2 and 1 instead of rising to 2 and 2.
  for (int run = 1; run <= 2; ++run) {
    ImportResult r = log.Import(countries, dir.File("LOTW.ADI"), confirmations);
    EXPECT_EQ(r.imported, 0) << "run " << run;
    EXPECT_EQ(r.duplicates, 2) << "run " << run;
    EXPECT_EQ(r.confirmed, run == 1 ? 1 : 0) << "run " << run;
    EXPECT_EQ(ruritania(), (CountPair{2, 1})) << "run " << run;
    EXPECT_EQ(log.summary.Zones().Cq(24).At(ssb, band20), (CountPair{2, 1})) << "run " << run;
  }
  QsoRecord rec;
  std::string remark;
  ASSERT_TRUE(log.log.ReadContact(1, rec, remark));
  EXPECT_TRUE(rec.QslFlags & kQslReceivedBit);
  ASSERT_TRUE(log.log.ReadContact(2, rec, remark));
  EXPECT_FALSE(rec.QslFlags & kQslReceivedBit);

  // The counts on disk are those of a fresh count.
  LogSummary stored, fresh;
  // Read while the logbook is still open, so the import must already have written its counts.
  LoadSummary(stored, SummaryPathsOf(log.log));
  CountryLookupState lookup;
  CheckState checks;
  UnattendedChooser chooser;
  // Counts into `fresh` with its own lookup and check state, so nothing remembered from the
  // imports can hide a difference.
  SummaryContext counting{fresh, countries, lookup, chooser, log.bands, log.lists, checks};
  NoProgressSummary progress;
  LogCheckResult check;
  CheckLogBookContents(log.log, StoredStatistics{stored, RecountReason::None}, counting, progress,
                       check);
  // front() is evaluated only when the check fails, and then the list has at least one entry.
  EXPECT_TRUE(check.problems.empty()) << check.problems.front();
}

}  // namespace
}  // namespace kelvo::test

// "Import ADIF" and "Export ADIF" from the Log menu of the running program,
// and a logbook that another program holds open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "app/kelvo_app.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "summary/summary_files.h"
#include "tests/summary/summary_fixture.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class AdifCommandsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!s_.Finished()) s_.Finish();
  }

  void Start() {
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
  }

  // The last items of the Log menu, counted from its end.
  void LogMenuFromEnd(int up) {
    s_.Press(AltKey('l'));
    for (int i = 0; i < up; ++i) s_.Press(KeyCode::Up);
    s_.Press(KeyCode::Enter);
  }

  // Chooses the file in "Import ADIF".
  void ImportFile(const std::string& name) {
    LogMenuFromEnd(6);  // past "DX Spots", the three QSL services and "Export ADIF"
    ASSERT_TRUE(s_.Shows("Import ADIF File")) << Dump();
    s_.Type(dir_.Path() + name + "\r");
  }

  // The calls of the logbook's contacts, read after the program ended.
  std::vector<std::string> StoredCalls() {
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    LogBookFile log;
    log.SetLogPath(dir_.Path(), "LOG.KLV");
    std::vector<std::string> calls;
    if (!log.OpenLogBook(bands, modes, lists)) return calls;
    for (std::int32_t n = 1; n < log.NextRecordNo(); ++n) {
      QsoRecord rec;
      std::string remark;
      if (log.ReadContact(n, rec, remark)) calls.push_back(rec.Call);
    }
    log.CloseLogBook();
    return calls;
  }

  // The names of the countries the statistics files hold now.
  std::vector<std::string> CountedCountries() {
    LogSummary summary;
    LoadSummary(summary, {dir_.Path() + "LOG.CSU", dir_.Path() + "LOG.ZSU"});
    std::vector<std::string> names;
    for (const CountryCounts& c : summary.Countries()) names.push_back(c.name);
    return names;
  }

  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir dir_;
  test::ProgramEnvironment environment_{dir_.Path()};
  test::TestSession s_;
};

TEST_F(AdifCommandsTest, ImportThenExportShowTheirCounts) {
  dir_.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"
                                   "<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 "
                                   "<FREQ:5>7.010 <MODE:3>FT8 <EOR>\n"
                                   "<CALL:5>K2ABC <QSO_DATE:8>20240105 <TIME_ON:4>1320 "
                                   "<FREQ:5>7.010 <MODE:3>XYZ <EOR>\n"));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));

  LogMenuFromEnd(6);  // past "DX Spots", the three QSL services and "Export ADIF"
  ASSERT_TRUE(s_.Shows("Import ADIF File")) << Dump();
  s_.Type(dir_.Path() + "IN.ADI\r");
  EXPECT_TRUE(s_.Shows("Imported: 2")) << Dump();
  EXPECT_TRUE(s_.Shows("Rejected: 1")) << Dump();
  EXPECT_TRUE(s_.Shows("mode FT8 as PCK (mode group DATA): 1 contact")) << Dump();
  EXPECT_TRUE(s_.Shows("IN.rejected.adi")) << Dump();
  s_.Press(KeyCode::Enter);

  LogMenuFromEnd(5);  // past "DX Spots" and the three QSL services
  ASSERT_TRUE(s_.Shows("Export ADIF File")) << Dump();
  s_.Type(dir_.Path() + "OUT.ADI\r");
  EXPECT_TRUE(s_.Shows("Contacts Exported: 2")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
  auto out = ReadWholeFile(dir_.Path() + "OUT.ADI");
  ASSERT_TRUE(out);
  EXPECT_NE(std::string(out->begin(), out->end()).find("<CALL:6>DL1ABC"), std::string::npos);
}

// Records in the order given, on 14 MHz SSB, a minute apart.
std::string AdifOf(std::initializer_list<const char*> calls) {
  std::string out;
  int minute = 0;
  for (const char* call : calls) {
    const std::string time = (minute < 10 ? "130" : "13") + std::to_string(minute);
    ++minute;
    out += "<CALL:" + std::to_string(std::strlen(call)) + ">" + call +
           " <QSO_DATE:8>20240105 <TIME_ON:4>" + time + " <FREQ:6>14.200 <MODE:3>SSB <EOR>\n";
  }
  return out;
}

// Calls of unknown prefix ask with the New Country dialog; "Skip All"
// imports this one and every further one without a country, unasked, each
// with its warning. The next import asks again.
TEST_F(AdifCommandsTest, SkipAllImportsEveryFurtherUnknownPrefixWithoutACountry) {
  dir_.Write("IN.ADI", AdifOf({"QX1ABC", "QY2ABC", "DL1ABC", "QZ3ABC"}));
  dir_.Write("NEXT.ADI", AdifOf({"QW4ABC"}));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));

  ImportFile("IN.ADI");
  ASSERT_TRUE(s_.Shows("New Country")) << Dump();
  ASSERT_TRUE(s_.Shows("Skip All")) << Dump();
  s_.Press(AltKey('k'));
  EXPECT_FALSE(s_.Shows("New Country")) << Dump();
  EXPECT_TRUE(s_.Shows("Imported: 4")) << Dump();
  EXPECT_TRUE(s_.Shows("Warnings: 3")) << Dump();
  s_.Press(KeyCode::Enter);
  auto report = ReadWholeFile(dir_.Path() + "IN.rejected.adi");
  ASSERT_TRUE(report);
  const std::string notes(report->begin(), report->end());
  for (const char* call : {"QX1ABC", "QY2ABC", "QZ3ABC"})
    EXPECT_NE(notes.find("no country found for " + std::string(call)), std::string::npos) << call;

  ImportFile("NEXT.ADI");
  EXPECT_TRUE(s_.Shows("New Country")) << "a new import asks again\n" << Dump();
  s_.Press(KeyCode::Esc);
  EXPECT_TRUE(s_.Shows("Imported: 1")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(StoredCalls(),
            (std::vector<std::string>{"QX1ABC", "QY2ABC", "DL1ABC", "QZ3ABC", "QW4ABC"}));
}

// A name ending in .ADX is read and written in ADIF's XML form.
TEST_F(AdifCommandsTest, AnAdxFileGoesOutAndComesBackIn) {
  dir_.Write("IN.ADI", AdifOf({"DL1ABC", "DL2ABC"}));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));
  ImportFile("IN.ADI");
  ASSERT_TRUE(s_.Shows("Imported: 2")) << Dump();
  s_.Press(KeyCode::Enter);
  LogMenuFromEnd(5);  // past "DX Spots" and the three QSL services
  ASSERT_TRUE(s_.Shows("Export ADIF File")) << Dump();
  s_.Type(dir_.Path() + "OUT.ADX\r");
  EXPECT_TRUE(s_.Shows("Contacts Exported: 2")) << Dump();
  s_.Press(KeyCode::Enter);
  auto out = ReadWholeFile(dir_.Path() + "OUT.ADX");
  ASSERT_TRUE(out);
  const std::string xml(out->begin(), out->end());
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>", 0), 0u) << xml;
  EXPECT_NE(xml.find("<CALL>DL2ABC</CALL>"), std::string::npos) << xml;
  // Back in: both are duplicates of what is there.
  ImportFile("OUT.ADX");
  EXPECT_TRUE(s_.Shows("Duplicates Skipped: 2")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
}

// The mapping file in the program directory changes a group's mode.
TEST_F(AdifCommandsTest, TheModeMappingFileIsRead) {
  dir_.Write("ADIFMODE.TXT", std::string("# digital modes counted as RTTY\nDATA=RTTY\n"));
  dir_.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.074 <MODE:3>FT8 <EOR>\n"));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));
  ImportFile("IN.ADI");
  EXPECT_TRUE(s_.Shows("mode FT8 as RTTY (mode group DATA, your mapping)")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
}

// A prefix that names two countries asks Country Select once in an import:
// the answer stands for every further call of that prefix.
TEST_F(AdifCommandsTest, CountrySelectIsAskedOncePerPrefix) {
  CountryList countries;
  countries.AddRow(test::CountryRow("QX00", "QXZZ", "Ruritania", "AS", "24", "44"));
  countries.AddRow(test::CountryRow("QX00", "QXZZ", "Tiny Isle", "OC", "31", "61"));
  countries.AddRow(test::CountryRow("DA00", "DRZZ", "Fredonia", "EU", "14", "28"));
  ASSERT_TRUE(SaveCountryList(countries, dir_.Path()));
  dir_.Write("IN.ADI", AdifOf({"QX1ABC", "DL1ABC", "QX2ABC", "QX3ABC"}));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));

  ImportFile("IN.ADI");
  ASSERT_TRUE(s_.Shows("Country Select")) << Dump();
  s_.Press(KeyCode::Down);
  s_.Press(KeyCode::Enter);
  EXPECT_FALSE(s_.Shows("Country Select")) << Dump();
  EXPECT_TRUE(s_.Shows("Imported: 4")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(CountedCountries(), (std::vector<std::string>{"Tiny Isle", "Fredonia"}));
}

// Esc on the progress window stops the import before the next record: the
// contacts imported so far stay, stored and counted, and the notice says it
// was stopped.
TEST_F(AdifCommandsTest, EscapeStopsTheImportBetweenRecordsAndKeepsWhatWasImported) {
  dir_.Write("IN.ADI", AdifOf({"DL1ABC", "QX1ABC", "DL2ABC", "DL3ABC"}));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));

  ImportFile("IN.ADI");
  ASSERT_TRUE(s_.Shows("New Country")) << Dump();
  // One Esc leaves the dialog, the other is there when the import next looks.
  InputEvent esc;
  esc.key = Key(KeyCode::Esc);
  s_.Input().PushAll({esc, esc});
  s_.WaitIdle();
  EXPECT_TRUE(s_.Shows("Imported: 2")) << Dump();
  EXPECT_TRUE(s_.Shows("The import was stopped")) << Dump();
  EXPECT_EQ(CountedCountries(),
            (std::vector<std::string>{"Fed. Rep. of Germany", "UnKnown Country"}));
  EXPECT_FALSE(FileExists(OperationMarkerPath(dir_.Path() + "LOG.KLV")));
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(StoredCalls(), (std::vector<std::string>{"DL1ABC", "QX1ABC"}));
}

// The logbook's own files, by any name, are refused before anything is
// asked or written, and the file dialog (whose button reads "Save") opens
// again for another name.
TEST_F(AdifCommandsTest, ExportRefusesTheLogbooksOwnFilesBeforeAskingToReplace) {
  std::filesystem::create_symlink(dir_.Path() + "LOG.KLV", dir_.Path() + "LINK.ADI");
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));
  const auto logBefore = ReadWholeFile(dir_.Path() + "LOG.KLV");
  ASSERT_TRUE(logBefore);

  LogMenuFromEnd(5);  // past "DX Spots" and the three QSL services
  struct Case {
    const char* typed;
    const char* named;  // the dialog finds an existing file in any case
  };
  const Case cases[] = {{"LOG.KLV", "LOG.KLV"},
                        {"log.mem", "LOG.MEM"},
                        {"Log.Sst", "LOG.SST"},
                        {"LINK.ADI", "LINK.ADI"},
                        {"log.ops", "log.ops"}};  // no marker now, but the name is the logbook's
  for (const Case& c : cases) {
    ASSERT_TRUE(s_.Shows("Export ADIF File")) << c.typed << "\n" << Dump();
    EXPECT_TRUE(s_.Shows("Save")) << Dump();
    EXPECT_FALSE(s_.Shows("Open")) << Dump();
    s_.Type(dir_.Path() + c.typed + "\r");
    EXPECT_FALSE(s_.Shows("exists already")) << c.typed << "\n" << Dump();
    EXPECT_TRUE(s_.Shows("ERROR")) << c.typed << "\n" << Dump();
    EXPECT_TRUE(s_.Shows(std::string(c.named) + " is a file of the logbook")) << Dump();
    s_.Press(KeyCode::Enter);
  }
  ASSERT_TRUE(s_.Shows("Export ADIF File")) << Dump();
  s_.Press(KeyCode::Esc);
  EXPECT_EQ(ReadWholeFile(dir_.Path() + "LOG.KLV"), logBefore);
  EXPECT_FALSE(FileExists(dir_.Path() + "LOG.OPS")) << "no marker made of an export";
  s_.Press(AltKey('x'));
  s_.Finish();
}

TEST_F(AdifCommandsTest, ALogbookOpenElsewhereIsRefusedWithItsName) {
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile elsewhere;
  elsewhere.SetLogPath(dir_.Path(), "LOG.KLV");
  ASSERT_TRUE(elsewhere.OpenLogBook(bands, modes, lists));
  Start();
  s_.Press(KeyCode::Enter);  // no configuration file yet
  ASSERT_TRUE(s_.Shows("Select Log File")) << Dump();
  s_.Type(dir_.Path() + "LOG.KLV\r");
  EXPECT_TRUE(s_.Shows("Is Open in Another Kelvo or kelvo-log")) << Dump();
  EXPECT_TRUE(s_.Shows("LOG.KLV")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Select Log File")) << Dump();
  elsewhere.CloseLogBook();
  s_.Type(dir_.Path() + "LOG.KLV\r");
  EXPECT_TRUE(s_.Shows("BRISK AMATEUR SOFTWORKS")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// Alt-G in the record edit dialog: the imported contact's ADIF fields, one
// of them changed and exported so.
TEST_F(AdifCommandsTest, TheRecordEditDialogShowsAndEditsTheKeptFields) {
  dir_.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:6>130015 "
                                   "<FREQ:9>14.200125 <MODE:3>SSB <NAME:19>Johannes Maximilian "
                                   "<GRIDSQUARE:6>JO62qm <SAT_NAME:4>AO-7 <EOR>\n"));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));
  ImportFile("IN.ADI");
  ASSERT_TRUE(s_.Shows("Imported: 1")) << Dump();
  s_.Press(KeyCode::Enter);

  s_.Press(KeyCode::F2);
  s_.Press(KeyCode::Down);  // onto contact 1
  ASSERT_TRUE(s_.Shows("DL1ABC")) << Dump();
  s_.Press(AltKey('g'));
  ASSERT_TRUE(s_.Shows("ADIF Fields of Contact 1")) << Dump();
  EXPECT_TRUE(s_.Shows("Johannes Maximilian")) << Dump();
  EXPECT_TRUE(s_.Shows("TIME_ON            130015")) << Dump();
  EXPECT_TRUE(s_.Shows("JO62qm")) << Dump();
  // The grid, which has the focus, replaced.
  s_.Press(CtrlKey('y'));
  s_.Type("FN42ab\r");
  EXPECT_FALSE(s_.Shows("ADIF Fields of Contact 1")) << Dump();
  s_.Press(KeyCode::Esc);

  LogMenuFromEnd(5);  // past "DX Spots" and the three QSL services
  ASSERT_TRUE(s_.Shows("Export ADIF File")) << Dump();
  s_.Type(dir_.Path() + "OUT.ADI\r");
  EXPECT_TRUE(s_.Shows("Contacts Exported: 1")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
  auto out = ReadWholeFile(dir_.Path() + "OUT.ADI");
  ASSERT_TRUE(out);
  const std::string text(out->begin(), out->end());
  for (const char* field : {"<GRIDSQUARE:6>FN42ab", "<NAME:19>Johannes Maximilian",
                            "<TIME_ON:6>130015", "<FREQ:9>14.200125", "<SAT_NAME:4>AO-7"})
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// The country pane's bearing line of the screen.
std::string BearingLine(const std::string& screen) {
  const auto at = screen.find("Bearing ");
  if (at == std::string::npos) return {};
  return screen.substr(at, screen.find(' ', screen.find("Deg, ", at) + 5) - at);
}

// A contact's kept grid gives the bearing in place of its country's centre.
TEST_F(AdifCommandsTest, AContactsGridGivesTheBearingOfTheEntryDialog) {
  dir_.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <GRIDSQUARE:4>FN42 <EOR>\n"
                                   "<CALL:6>DL2ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));
  ImportFile("IN.ADI");
  ASSERT_TRUE(s_.Shows("Imported: 2")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(KeyCode::F2);
  s_.Press(KeyCode::Down);
  ASSERT_TRUE(s_.Shows("DL2ABC")) << Dump();
  const std::string country = BearingLine(Dump());
  s_.Press(KeyCode::Down);
  ASSERT_TRUE(s_.Shows("DL1ABC")) << Dump();
  const std::string grid = BearingLine(Dump());
  ASSERT_FALSE(country.empty()) << Dump();
  EXPECT_NE(grid, country) << Dump();
  // Back to the contact without a grid: its country's centre again.
  s_.Press(KeyCode::Up);
  ASSERT_TRUE(s_.Shows("DL2ABC")) << Dump();
  EXPECT_EQ(BearingLine(Dump()), country);
  s_.Press(KeyCode::Esc);
  s_.Press(AltKey('x'));
  s_.Finish();
}

}  // namespace
}  // namespace kelvo

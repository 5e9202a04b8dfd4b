// The fields of imported records that a contact cannot hold: kept beside
// the logbook and given back by export, byte for byte, through edits,
// deletes, pack and merge; never attached to another contact.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "adif/export_adif.h"
#include "adif/kept_transfer.h"
#include "extras/kept_field_store.h"
#include "pack_merge/merge_logbook.h"
#include "pack_merge/pack_logbook.h"
#include "platform/files.h"
#include "summary/log_statistics.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

using Fields = AdifFields;

std::string Record(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields)
    out += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  return out + "<EOR>\n";
}

// Fields a contact cannot hold, or holds only shortened or converted.
const std::vector<std::vector<std::pair<std::string, std::string>>> kRecords = {
    {{"CALL", "DL1ABC"},
     {"QSO_DATE", "20230115"},
     {"TIME_ON", "123456"},
     {"FREQ", "14.074123"},
     {"MODE", "SSB"},
     {"RST_SENT", "+03"},
     {"RST_RCVD", "59+20dB"},
     {"gridsquare", "JO62qm"},
     {"NAME", "Johannes Maximilian"},
     {"QTH", "Berlin-Charlottenburg-Wilmersdorf"},
     {"TX_PWR", "100"},
     {"POTA_REF", "K-0001"},
     {"DXCC", "230"}},
    {{"CALL", "QX1AB"},
     {"QSO_DATE", "19450508"},
     {"TIME_ON", "0815"},
     {"FREQ", "7.0301"},
     {"MODE", "CW"},
     {"RST_SENT", "5NN"},
     {"SAT_NAME", "AO-7"},
     {"PROP_MODE", "SAT"},
     {"QSL_SENT", "Y"},
     {"QSLSDATE", "19450601"},
     {"SOTA_REF", "W4C/CM-001"}},
    {{"CALL", "K1ABC"},
     {"QSO_DATE", "20240229"},
     {"TIME_ON", "235959"},
     {"BAND", "20M"},
     {"FREQ", "14.2"},
     {"MODE", "SSB"},
     {"IOTA", "NA-046"},
     {"STATION_CALLSIGN", "W1AW"},
     {"APP_OTHER_LOGGER_ID", "a1b2c3"}},
};

struct KeptLog : OpenLog {
  CountryList countries = SmallCountryList();
  DxccNumbers numbers;

  ImportResult ImportText(TempDir& dir, const std::string& records, const char* name = "in.adi") {
    const std::string path = dir.File(name);
    dir.Write(name, "made by hand\n<EOH>\n" + records);
    return Import(countries, path);
  }
  std::vector<Fields> Export(TempDir& dir, const std::string& stationCall = "") {
    ExportTables tables{bands, countries, numbers, {}, stationCall};
    NoProgress progress;
    const std::string out = dir.File("out.adi");
    const ExportResult r =
        ExportAdifFile(log, tables, out, DateTime{2024, 1, 2, 3, 4, 5}, progress);
    EXPECT_TRUE(r.ok) << r.failure;
    return AdifRecordsOf(out, true);
  }
  // As the record edit dialog saves a change of contact n.
  void Edit(std::int32_t n, const std::function<void(EntryForm&)>& change) {
    EntryForm form;
    ASSERT_TRUE(log.ReadQso(form, n));
    const QsoRecord stored = log.RecordBuffer();
    change(form);
    FollowEdit(log, n, stored, form);
    ASSERT_TRUE(log.StoreQso(form, n));
  }
};

std::string AllRecords() {
  std::string all;
  for (const auto& r : kRecords) all += Record(r);
  return all;
}

// Every field the input gave, in the export byte for byte (names in any
// case), except those named in `changed`.
void ExpectGivenBack(const std::vector<std::pair<std::string, std::string>>& input,
                     const Fields& exported, const Fields& changed = {}) {
  for (const auto& [name, value] : input) {
    const std::string upper = UpperFieldName(name);
    auto it = exported.find(upper);
    const std::string want = changed.count(upper) ? changed.at(upper) : value;
    ASSERT_NE(it, exported.end()) << upper;
    EXPECT_EQ(it->second, want) << upper;
  }
}

TEST(KeptFields, ImportThenExportGivesEveryFieldBackByteForByte) {
  TempDir dir;
  KeptLog k;
  ASSERT_TRUE(k.Open(dir.Path()));
  const ImportResult r = k.ImportText(dir, AllRecords());
  ASSERT_TRUE(r.complete) << r.failure;
  ASSERT_EQ(r.imported, 3);
  const std::vector<Fields> out = k.Export(dir, "DL0XX");
  ASSERT_EQ(out.size(), 3u);
  for (std::size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(kRecords[i][0].second);
    ExpectGivenBack(kRecords[i], out[i]);
  }
  // The operator's own call where the record named none.
  EXPECT_EQ(out[0].at("STATION_CALLSIGN"), "DL0XX");
  // The logbook's files hold what they always did.
  QsoRecord rec;
  std::string remark;
  ASSERT_TRUE(k.log.ReadContact(1, rec, remark));
  EXPECT_EQ(rec.Name, "Johannes M");
  EXPECT_EQ(rec.Freq, "14.0741");
}

TEST(KeptFields, ALogThatGivesEverythingBackHasNoStore) {
  // A logbook's own export, imported into another: nothing to keep.
  TempDir from, to;
  KeptLog a;
  ASSERT_TRUE(a.Open(from.Path()));
  EntryForm f = Contact("DL1ABC", "SSB", "14.200");
  f.name = "Hans";
  f.remark = "a remark";
  a.SaveNew(a.countries, f);
  a.SaveNew(a.countries, Contact("QX1AB", "CW", "7.0301", "123199", "2359"));
  a.Export(from);
  KeptLog b;
  ASSERT_TRUE(b.Open(to.Path()));
  const ImportResult r = b.Import(b.countries, from.File("out.adi"));
  ASSERT_EQ(r.imported, 2);
  EXPECT_FALSE(FileExists(KeptFieldStorePath(b.log.LogPath())));
}

TEST(KeptFields, AnEditedFieldExportsTheEditedValueAndTheRestStays) {
  TempDir dir;
  KeptLog k;
  ASSERT_TRUE(k.Open(dir.Path()));
  ASSERT_TRUE(k.ImportText(dir, AllRecords()).complete);
  // A typo in the call mended, the name and the report changed.
  k.Edit(1, [](EntryForm& f) {
    f.call = "DL1ABD";
    f.name = "Hans";
    f.hisRst = "57";
  });
  // Only the QTH of the second changed; its date stays 1945.
  k.Edit(2, [](EntryForm& f) { f.qth = "Elsewhere"; });
  const std::vector<Fields> out = k.Export(dir);
  ASSERT_EQ(out.size(), 3u);
  ExpectGivenBack(kRecords[0], out[0], {{"CALL", "DL1ABD"}, {"NAME", "Hans"}, {"RST_SENT", "57"}});
  ExpectGivenBack(kRecords[1], out[1]);
  EXPECT_EQ(out[1].at("QTH"), "Elsewhere");
}

TEST(KeptFields, DeletedContactsLeaveTheirFieldsUntilPackRenumbersTheRest) {
  TempDir dir;
  KeptLog k;
  ASSERT_TRUE(k.Open(dir.Path()));
  ASSERT_TRUE(k.ImportText(dir, AllRecords()).complete);
  k.Delete(k.countries, 1);
  std::vector<Fields> out = k.Export(dir);
  ASSERT_EQ(out.size(), 2u);
  ExpectGivenBack(kRecords[1], out[0]);
  // Undeleted, it has its fields again.
  k.Edit(1, [](EntryForm& f) { f.recFlags &= static_cast<std::uint8_t>(~kDeletedBit); });
  ASSERT_EQ(k.Export(dir).size(), 3u);
  k.Delete(k.countries, 1);

  class Quiet : public Notifier {
   public:
    std::uint16_t Notify(const std::string&, const std::string&, std::uint16_t) override {
      return kNoticeOk;
    }
  } notifier;
  NoProgressSummary progress;
  const std::string storePath = KeptFieldStorePath(k.log.LogPath());
  const auto sizeBefore = std::filesystem::file_size(storePath);
  const PackResult packed = PackLogBook(
      k.log, PackTables{k.bands, k.modes, k.summary, [&] { return k.Open(dir.Path()); }}, notifier,
      progress);
  ASSERT_EQ(packed, PackResult::Packed);
  ASSERT_EQ(k.log.NextRecordNo(), 3);
  out = k.Export(dir);
  ASSERT_EQ(out.size(), 2u);
  ExpectGivenBack(kRecords[1], out[0]);
  ExpectGivenBack(kRecords[2], out[1]);
  KeptFieldStore store;
  ASSERT_TRUE(store.Open(k.log, KeptFieldStore::Access::Read));
  EXPECT_FALSE(store.PackPending());
  EXPECT_FALSE(store.Entry(3).has_value()) << "the old numbers are gone";
  // The pages of the old numbering are given back.
  EXPECT_LE(std::filesystem::file_size(storePath), sizeBefore);
}

TEST(KeptFields, MergeBringsTheSecondLogbooksFields) {
  TempDir dir;
  {
    KeptLog second;
    ASSERT_TRUE(second.Open(dir.Path(), "SECOND.KLV"));
    ASSERT_TRUE(second.ImportText(dir, Record(kRecords[1]) + Record(kRecords[2])).complete);
    second.Close();
  }
  KeptLog k;
  ASSERT_TRUE(k.Open(dir.Path()));
  ASSERT_TRUE(k.ImportText(dir, Record(kRecords[0])).complete);
  class Quiet : public Notifier {
   public:
    std::uint16_t Notify(const std::string&, const std::string&, std::uint16_t) override {
      return kNoticeOk;
    }
  } notifier;
  auto source = CheckMergeSource(k.log, "second", notifier);
  ASSERT_TRUE(source.has_value());
  NoProgressSummary progress;
  SummaryContext ctx = k.Counting(k.countries);
  ASSERT_EQ(MergeLogBook(k.log, *source, ctx, {}, notifier, progress), 2);
  const std::vector<Fields> out = k.Export(dir);
  ASSERT_EQ(out.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) ExpectGivenBack(kRecords[i], out[i]);
}

TEST(KeptFields, AnEntryLeftByACrashNeverReachesTheNextContact) {
  TempDir dir;
  KeptLog k;
  ASSERT_TRUE(k.Open(dir.Path()));
  ASSERT_TRUE(k.ImportText(dir, Record(kRecords[0])).complete);
  {
    // Kept fields written for contact 2, which never reached the logbook.
    KeptFieldStore store;
    ASSERT_TRUE(store.Open(k.log, KeptFieldStore::Access::Write));
    QsoRecord never;
    never.Call = "QX9ZZ";
    KeptFields fields;
    fields.Set("GRIDSQUARE", "AA00aa", 0);
    ASSERT_TRUE(store.Put(2, never, fields));
    ASSERT_TRUE(store.Put(9, never, fields));
  }
  k.SaveNew(k.countries, Contact("K1XYZ", "SSB", "14.200"));
  const std::vector<Fields> out = k.Export(dir);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].count("GRIDSQUARE"), 0u);
  ExpectGivenBack(kRecords[0], out[0]);
  // The check tells both, and nothing of contact 1.
  std::vector<std::string> problems, notes;
  CheckKeptFields(k.log, problems, notes);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("contact 2 belong to another contact"), std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("contact 9, which the logbook does not hold"), std::string::npos)
      << problems[1];
}

TEST(KeptFields, ImportingAgainGivesFieldsToContactsThatLostThem) {
  TempDir dir;
  KeptLog k;
  ASSERT_TRUE(k.Open(dir.Path()));
  ASSERT_TRUE(k.ImportText(dir, AllRecords()).complete);
  ASSERT_TRUE(RemoveFile(KeptFieldStorePath(k.log.LogPath())));
  const ImportResult again = k.ImportText(dir, AllRecords());
  EXPECT_EQ(again.duplicates, 3);
  const std::vector<Fields> out = k.Export(dir);
  ASSERT_EQ(out.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) ExpectGivenBack(kRecords[i], out[i]);
}

}  // namespace
}  // namespace kelvo::test

namespace kelvo::test {
namespace {

// The "ADIF Fields" dialog's editor: what is typed unchanged stays as it
// is, a change is kept as the operator's, an emptied field falls back to
// what the contact holds.
TEST(KeptFieldEditor, ChangesAreKeptAndTheRestStays) {
  TempDir dir;
  KeptLog k;
  ASSERT_TRUE(k.Open(dir.Path()));
  ASSERT_TRUE(k.ImportText(dir, Record(kRecords[0])).complete);
  ExportTables tables{k.bands, k.countries, k.numbers, {}, ""};
  KeptFieldEditor editor(tables);
  ASSERT_TRUE(editor.Load(k.log, 1)) << editor.Failure();
  EXPECT_EQ(editor.Value("NAME"), "Johannes Maximilian");
  EXPECT_EQ(editor.Value("TIME_ON"), "123456");
  std::vector<std::pair<std::string, std::string>> typed;
  for (const char* name : kEditableKeptFields) typed.emplace_back(name, editor.Value(name));
  ASSERT_TRUE(editor.Store(k.log, typed));
  ExpectGivenBack(kRecords[0], k.Export(dir).at(0));

  ASSERT_TRUE(editor.Store(k.log, {{"NAME", "Hans"}, {"GRIDSQUARE", ""}, {"SAT_NAME", "AO-7"}}));
  const std::vector<Fields> out = k.Export(dir);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].at("NAME"), "Hans");
  EXPECT_EQ(out[0].count("GRIDSQUARE"), 0u);
  EXPECT_EQ(out[0].at("SAT_NAME"), "AO-7");
  EXPECT_EQ(out[0].at("TIME_ON"), "123456");
  // Emptied, the name is the contact's own again.
  ASSERT_TRUE(editor.Store(k.log, {{"NAME", ""}}));
  EXPECT_EQ(k.Export(dir)[0].at("NAME"), "Johannes M");
}

// What an export wrote with `work`: the file's bytes and the result.
struct Written {
  std::string bytes;
  ExportResult result;
};
Written ExportWith(KeptLog& k, TempDir& dir, AdifForm form, const ExportWork& work) {
  ExportTables tables{k.bands, k.countries, k.numbers, {}, "N0CALL"};
  NoProgress progress;
  const std::string path = dir.File("work.adi");
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  Written w;
  w.result = ExportAdif(k.log, tables, fd, DateTime{2024, 1, 2, 3, 4, 5}, progress, form, work);
  close(fd);
  const auto bytes = ReadWholeFile(path);
  if (bytes) w.bytes.assign(bytes->begin(), bytes->end());
  return w;
}

// Ranges of contacts made into ADIF on several threads give the file one
// thread gives, with the same counts and notes in the same order: over
// deleted contacts, remarks, kept fields, a satellite row, stored dates
// and times that are none or 24:MM, text beyond ASCII, and more notes
// than a result keeps.
TEST(KeptFields, AnExportOnManyThreadsIsByteForByteTheOneOnOne) {
  TempDir dir;
  KeptLog k;
  ASSERT_TRUE(k.Open(dir.Path()));
  std::string records;
  for (int i = 0; i < 60; ++i) {
    const std::string call = "DL" + std::to_string(i % 10) + "A" + std::string(1, 'A' + i / 10);
    std::vector<std::pair<std::string, std::string>> r = {
        {"CALL", call},
        {"QSO_DATE", "202301" + std::string(i < 30 ? "1" : "2") + std::to_string(i % 10)},
        {"TIME_ON", "12" + std::to_string(10 + i % 50) + "07"},
        {"MODE", i % 3 == 0 ? "FT8" : "SSB"},
        {"NAME", i % 4 == 0 ? "Björn Ærø" : "Jo"}};
    if (i % 7 == 3) {
      r.push_back({"APP_KELVO_FREQ", "A"});  // the satellite row SAM
    } else {
      r.push_back({"FREQ", "14.0" + std::to_string(100 + i) + "321"});
    }
    if (i % 2 == 0) r.push_back({"GRIDSQUARE", "JO62qm"});
    if (i % 5 == 0) r.push_back({"COMMENT", "tnx fer QSO nr " + std::to_string(i) + " – 73"});
    if (i % 6 == 0) r.push_back({"SIG_INFO", "POTA K-" + std::to_string(1000 + i)});
    records += Record(r);
  }
  const ImportResult imported = k.ImportText(dir, records);
  ASSERT_EQ(imported.imported, 60);
  for (std::int32_t n : {2, 3, 17, 41, 60}) k.Delete(k.countries, n);
  // Stored dates and times that are none (30 February, 25:00) or 24:MM.
  for (int i = 0; i < 110; ++i) {
    EntryForm f = Contact("K1AB", "CW", "7.025", i % 2 ? "023023" : "050123",
                          i % 2 ? "1200" : (i % 4 ? "2500" : "2405"));
    ASSERT_TRUE(k.log.StoreQso(f, k.log.NextRecordNo()));
  }
  for (AdifForm form : {AdifForm::Tagged, AdifForm::Xml}) {
    const Written one = ExportWith(k, dir, form, {1, 2048});
    ASSERT_TRUE(one.result.ok) << one.result.failure;
    EXPECT_EQ(one.result.deleted, 5);
    EXPECT_EQ(one.result.notes.size(), ExportResult::kMostNotes);
    EXPECT_GT(one.result.leftOut, 0);
    EXPECT_GT(one.result.corrected, 0);
    for (const char* shown : {form == AdifForm::Xml ? "<SIG_INFO>POTA" : "<SIG_INFO:11>POTA",
                              "Björn", "SAT", "nr 10 – 73"})
      EXPECT_NE(one.bytes.find(shown), std::string::npos) << shown;
    for (const ExportWork work : {ExportWork{8, 3}, ExportWork{3, 1}, ExportWork{2, 50}}) {
      const Written many = ExportWith(k, dir, form, work);
      ASSERT_TRUE(many.result.ok) << many.result.failure;
      EXPECT_TRUE(many.bytes == one.bytes) << work.threads << " threads, " << work.contactsPerPiece;
      EXPECT_EQ(many.result.exported, one.result.exported);
      EXPECT_EQ(many.result.deleted, one.result.deleted);
      EXPECT_EQ(many.result.leftOut, one.result.leftOut);
      EXPECT_EQ(many.result.corrected, one.result.corrected);
      EXPECT_EQ(many.result.notes, one.result.notes);
    }
  }
}

}  // namespace
}  // namespace kelvo::test

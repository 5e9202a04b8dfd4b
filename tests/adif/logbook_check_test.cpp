// The check finds each kind of damage, and only damage; a full disk during
// an import is reported and leaves a marker that the check reports too.
#include "adif/logbook_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "extras/kept_field_store.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "tests/adif/adif_fixture.h"
#include "tests/support/disk_full.h"

namespace kelvo::test {
namespace {

// A logbook of three contacts, one with a remark, closed.
void MakeLogbook(const test::TempDir& dir, const CountryList& countries) {
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  // The only contact with a remark, so the remark file holds a single one and a reference of 5 is
  // out of range.
  EntryForm f = Contact("QX1AB", "SSB", "14.2");
  f.remark = "a remark";
  log.SaveNew(countries, f);
  log.SaveNew(countries, Contact("DL1ABC", "CW", "7.01"));
  log.SaveNew(countries, Contact("K1ABC", "CW", "7.02"));
  // Closed so that the tests can change the files and open them again with no writer holding the
  // logbook.
  log.Close();
}

// The check of the closed logbook's contents into `result`; false when it
// cannot be opened.
bool CheckContents(const test::TempDir& dir, const CountryList& countries, LogCheckResult& result) {
  OpenLog log;
  log.log.SetLogPath(dir.Path(), "LOG.KLV");
  if (!log.log.OpenLogBookForReading(log.bands, log.modes, log.lists)) return false;
  const SummaryFileBytes files = ReadSummaryFiles(SummaryPathsOf(log.log));
  LoadSummaryFiles(log.summary, files);
  const StoredStatistics stored{log.summary, ReasonToRecount(log.log, log.summary, files)};
  LogSummary fresh;
  SummaryContext counting{fresh,     countries, log.lookup, log.chooser,
                          log.bands, log.lists, log.checks};
  NoProgressSummary progress;
  CheckLogBookContents(log.log, stored, counting, progress, result);
  return true;
}

std::vector<std::string> Check(const test::TempDir& dir, const CountryList& countries) {
  LogCheckResult result;
  CheckLogBookFiles(dir.File("LOG.KLV"), result);
  CheckContents(dir, countries, result);
  return result.problems;
}

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// when this returns.
void Append(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Opened for reading and writing, because opening for writing alone would empty the file. Bytes
// are replaced in place, starting at the given offset.
void Patch(const std::string& path, std::size_t at, const std::string& bytes) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(LogbookCheck, FindsEachDamage) {
  const CountryList countries = SmallCountryList();
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> damage;
    const char* words;  // in the first problem
  };
  const std::size_t contact2 = 7 * kQsoRecordSize;
  const Case cases[] = {
      {"short file", [](const test::TempDir& d) { Append(d.File("LOG.KLV"), "partial"); },
       "ends inside a record: 7 bytes"},
      {"header cut short",
       [](const test::TempDir& d) { std::filesystem::resize_file(d.File("LOG.KLV"), 400); },
       "cut short inside its header"},
      {"remark reference out of range",
       [&](const test::TempDir& d) {
         Patch(d.File("LOG.KLV"), contact2 + 120, std::string("\x05\0\0\0", 4));
       },
       "contact 2: remark reference 5 is out of range"},
      {"30 February",
       [&](const test::TempDir& d) {
         Patch(d.File("LOG.KLV"), contact2 + qso_offsets::kMonthAt, std::string("\x02\x1e", 2));
       },
       "contact 2: date 2/30/94 is no day of the calendar"},
      {"24:00",
       [&](const test::TempDir& d) {
         Patch(d.File("LOG.KLV"), contact2 + qso_offsets::kHourAt, std::string("\x18\x00", 2));
       },
       "contact 2: time 24:00 is no time of ADIF"},
      {"statistics that disagree",
       [](const test::TempDir& d) {
         // One more worked CW contact on 40 m in CQ zone 14.
         Patch(d.File("LOG.ZSU"), 13 * 312 + 52 + 2 * 4, std::string("\x02", 1));
       },
       "statistics: CQ zone 14, CW on 40: the files say 2 worked"},
      {"an interrupted import",
       [](const test::TempDir& d) {
         ASSERT_TRUE(BeginLogOperation(d.File("LOG.KLV"), kOperationImport, "X.ADI"));
       },
       "the import of X.ADI was interrupted: no contact was appended"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    MakeLogbook(dir, countries);
    ASSERT_TRUE(Check(dir, countries).empty()) << c.name << ": " << Check(dir, countries).front();
    c.damage(dir);
    const std::vector<std::string> problems = Check(dir, countries);
    ASSERT_FALSE(problems.empty()) << c.name;
    EXPECT_NE(problems.front().find(c.words), std::string::npos)
        << c.name << ": " << problems.front();
  }
}

// A remark lost with a short remark file stays a problem after new remarks
// were stored behind it.
TEST(LogbookCheck, ARemarkLostWithAShortRemarkFileIsToldAfterNewRemarks) {
  const CountryList countries = SmallCountryList();
  test::TempDir dir;
  MakeLogbook(dir, countries);
  std::filesystem::resize_file(dir.File("LOG.MEM"), 0);
  ASSERT_FALSE(Check(dir, countries).empty());
  EXPECT_NE(Check(dir, countries).front().find("contact 1: remark reference 0 is out of range"),
            std::string::npos);
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  EXPECT_EQ(log.log.MissingRemarks(), 1);
  EntryForm f = Contact("DL2XYZ", "SSB", "14.2");
  f.remark = "new remark";
  log.SaveNew(countries, f);
  log.Close();
  const std::vector<std::string> problems = Check(dir, countries);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems.front().find("contact 1: remark 0 was lost"), std::string::npos)
      << problems.front();
}

// A large damaged logbook, checked in runs over many threads, gets the
// report a check on one thread gives: the same lines in the same order,
// the same counts of the lines beyond the first few of each kind.
TEST(LogbookCheck, AReportInRunsOverManyThreadsIsTheReportOfOne) {
  const CountryList countries = SmallCountryList();
  test::TempDir dir;
  MakeLogbook(dir, countries);
  constexpr std::int32_t kContacts = 200000;
  const std::string klv = dir.File("LOG.KLV");
  {
    // Contacts 4 onwards copies of contact 2, some of them damaged.
    std::ifstream in(klv, std::ios::binary);
    std::string contact(kQsoRecordSize, '\0');
    in.seekg(static_cast<std::streamoff>(7 * kQsoRecordSize));
    in.read(contact.data(), static_cast<std::streamsize>(kQsoRecordSize));
    std::string more;
    more.reserve(static_cast<std::size_t>(kContacts - 3) * kQsoRecordSize);
    for (std::int32_t n = 4; n <= kContacts; ++n) {
      std::string c = contact;
      if (n % 15013 == 0 || (n > 180000 && n <= 180020)) c[qso_offsets::kCqZoneAt] = 77;
      if (n == 65536 || n == 65537 || n == 131073)
        c.replace(qso_offsets::kMemoRefAt, 4, "c\0\0\0", 4);
      if (n == 40000) c[qso_offsets::kCallAt] = 40;
      if (n == 20000) c[qso_offsets::kMonthAt] = 2, c[qso_offsets::kDayAt] = 30;
      if (n == 150000) c[qso_offsets::kRecFlagsAt] = static_cast<char>(kDeletedBit);
      more += c;
    }
    Append(klv, more);
  }
  {
    // Kept fields: most belong to their contacts; some to other contacts,
    // some beyond the logbook, some that cannot be read.
    OpenLog log;
    ASSERT_TRUE(log.Open(dir.Path()));
    ASSERT_EQ(log.log.NextRecordNo(), kContacts + 1);
    KeptFieldStore store;
    ASSERT_TRUE(store.Open(log.log, KeptFieldStore::Access::Write));
    ASSERT_TRUE(store.Begin());
    KeptFields fields;
    fields.Set("GRIDSQUARE", "JO62qm", 0);
    QsoBytes raw{};
    QsoRecord other;
    other.Call = "QX9ZZ";
    for (std::int32_t n = 1; n <= kContacts; n += 3) {
      ASSERT_TRUE(log.log.ReadRawQso(raw, n));
      const bool foreign = n % 9001 == 1 || (n > 100000 && n < 100100);
      ASSERT_TRUE(store.Put(n, foreign ? other : DecodeQsoRecord(raw), fields));
    }
    for (std::int32_t n : {kContacts + 1, kContacts + 500, 999999})
      ASSERT_TRUE(store.Put(n, other, fields));
    ASSERT_TRUE(store.Commit());
    store.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(KeptFieldStorePath(klv).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE kept SET fields = x'05' WHERE number % 13001 = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Numbers beyond 32 bits whose low 32 bits name contacts 4 and 7, with
    // prints that are not those contacts': the first and last runs check
    // them against contacts 4 and 7.
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO kept SELECT number + 4294967296, print + 1, 0, fields "
                           "FROM kept WHERE number = 4; "
                           "INSERT INTO kept SELECT number - 4294967296, print + 1, 0, fields "
                           "FROM kept WHERE number = 7",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    log.log.CloseLogBook();
  }
  auto check = [&](const char* threads) {
    setenv("KELVO_THREADS", threads, 1);
    LogCheckResult result;
    EXPECT_TRUE(CheckContents(dir, countries, result));
    unsetenv("KELVO_THREADS");
    return result;
  };
  const LogCheckResult one = check("1");
  // Eight threads, and three (the count alone on its thread beside two
  // checking ones).
  for (const char* threads : {"8", "3"}) {
    const LogCheckResult many = check(threads);
    EXPECT_EQ(one.problems, many.problems) << threads;
    EXPECT_EQ(one.notes, many.notes) << threads;
    EXPECT_EQ(one.contacts, many.contacts) << threads;
    EXPECT_EQ(one.deleted, many.deleted) << threads;
  }
  // The fixture holds what it is meant to.
  EXPECT_EQ(one.contacts, kContacts);
  EXPECT_EQ(one.deleted, 1);
  auto has = [&](const std::string& words) {
    for (const std::string& p : one.problems)
      if (p.find(words) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("contact 131073: remark reference 99"));
  EXPECT_TRUE(has("contact 20000: date 2/30/"));
  EXPECT_TRUE(has("contact 40000: the length of its call (40)"));
  EXPECT_TRUE(has("contact 120104: zone out of range (CQ 77"));
  EXPECT_FALSE(has("contact 135117: zone"));
  EXPECT_TRUE(has("... and 25 more like it"));
  EXPECT_TRUE(has("the kept fields of contact 200001, which the logbook does not hold"));
  EXPECT_TRUE(has("the kept fields of contact 1 belong to another contact"));
  EXPECT_TRUE(has("the kept fields of contact 7 belong to another contact"));
  EXPECT_TRUE(has("the kept fields of contact 39004 cannot be read"));
  EXPECT_TRUE(has("... and 33 more like it"));  // two of them beyond 32 bits
  EXPECT_TRUE(has("statistics"));
}

TEST(LogbookCheck, AnImportOnAFullDiskIsReportedAndLeavesTheLogbookConsistentOrMarked) {
  test::TempDir dir;
  const CountryList countries = SmallCountryList();
  std::string adi;
  // Gives twenty different contacts, from QX0AA at 1000 to QX9AT at 1019, so none is dropped as a
  // duplicate. Each call has the five characters its tag declares.
  for (int i = 0; i < 20; ++i)
    adi += "<CALL:5>QX" + std::to_string(i % 10) + "A" + static_cast<char>('A' + i) +
           " <QSO_DATE:8>20230704 <TIME_ON:4>10" + (i < 10 ? "0" : "") + std::to_string(i) +
           " <FREQ:4>14.2 <MODE:3>SSB <EOR>\n";
  dir.Write("IN.ADI", adi);
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  // Declared outside the block because it is examined after the disk limit has gone out of scope.
  ImportResult r;
  {
    // Room for the header and five contacts, but not for the zone file.
    DiskFull full(6 * kQsoRecordSize + 5 * kQsoRecordSize);
    r = log.Import(countries, dir.File("IN.ADI"));
  }
  EXPECT_FALSE(r.complete);
  EXPECT_NE(r.failure.find("is the disk full"), std::string::npos) << r.failure;
  // The limit is 11 records: 6 for the header and 5 for contacts, so the sixth contact does not
  // fit.
  EXPECT_EQ(r.imported, 5);
  EXPECT_EQ(log.log.NextRecordNo(), 6);
  log.log.CloseLogBook();
  // The statistics files could not be written: the next open is told.
  auto what = InterruptedLogOperation(dir.File("LOG.KLV"));
  ASSERT_TRUE(what);
  EXPECT_NE(
      what->find("the import of IN.ADI was interrupted: 5 contacts of IN.ADI were appended "
                 "(contacts 1 to 5 of LOG.KLV); importing it again adds only what is missing"),
      std::string::npos)
      << *what;
  EXPECT_NE(what->find("kelvo-log rebuild"), std::string::npos) << *what;
  // The marker is still there, so the check has at least that to report.
  EXPECT_FALSE(Check(dir, countries).empty());
}

TEST(LogbookLock, ASecondWriterIsRefusedWhileTheLogbookIsOpen) {
  test::TempDir dir;
  OpenLog first, second;
  ASSERT_TRUE(first.Open(dir.Path()));
  for (const char* name : {"LOG.KLV", "log.klv"}) {  // the same file by another spelling too
    // The same object is tried again after each refusal, so a failed open must leave it usable.
    second.log.SetLogPath(dir.Path(), name);
    EXPECT_FALSE(second.log.OpenLogBook(second.bands, second.modes, second.lists)) << name;
    EXPECT_EQ(second.log.LastOpenFailure(), OpenFailure::Locked) << name;
  }
  // Reading beside the writer is allowed.
  EXPECT_TRUE(second.log.OpenLogBookForReading(second.bands, second.modes, second.lists));
  // The reading open is ended before the same object opens the logbook for writing.
  second.log.CloseLogBook();
  // Closing the first writer releases the lock, and the open that was refused above now succeeds.
  first.Close();
  EXPECT_TRUE(second.log.OpenLogBook(second.bands, second.modes, second.lists));
}

}  // namespace
}  // namespace kelvo::test

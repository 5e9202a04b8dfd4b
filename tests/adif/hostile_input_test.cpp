// Damaged and hostile ADIF files: the reader's memory stays bounded, every
// record that cannot be read is reported, the reports are safe to print on
// a terminal, and a rejected file that has been mended imports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "adif/adif_reader.h"
#include "adif/export_adif.h"
#include "platform/files.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

// Five fields and no problem: the tests place it after a hostile record to see that reading goes
// on, and count those fields.
const std::string kGoodRecord =
    "<CALL:5>QX1AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 <FREQ:6>14.200 <MODE:3>SSB <EOR>\n";

// The records of `bytes` as the reader gives them: problems and field counts.
struct ReadBack {
  // Sizes and one text are copied out of the record, which is used again for the next one; the raw
  // bytes themselves, millions in some cases, are not kept.
  std::size_t problems = 0;
  std::string firstProblem;
  std::size_t fields = 0;
  std::size_t rawSize = 0;
  bool ended = false;
};

std::vector<ReadBack> ReadAll(const std::string& bytes) {
  TempDir dir;
  dir.Write("IN.ADI", bytes);
  const int fd = open(dir.File("IN.ADI").c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  AdifReader reader(fd);
  AdifRecord record;
  std::vector<ReadBack> out;
  while (reader.Next(record))
    out.push_back({record.problems.size(),
                   record.problems.empty() ? std::string() : record.problems.front().text,
                   record.fields.size(), record.raw.size(), record.ended});
  close(fd);
  return out;
}

TEST(AdifHostileInput, TheReaderHoldsBoundedStateForAnyRecordAndGoesOn) {
  struct Case {
    // `mostFields` and `mostRaw` are upper limits on what the reader may still hold when it gives
    // the record, not exact sizes.
    const char* what;
    std::string before;  // the hostile record; kGoodRecord follows it
    const char* problem;
    std::size_t mostFields;
    std::size_t mostRaw;
  };
  std::string manyFields;
  for (int i = 0; i < 20000; ++i) manyFields += "<X:0>";
  // The raw limits allow for the few bytes around a record: 3,000,000 "<" and "<EOR>" with its
  // line feed make 3,000,006, within 3,000,010. The third value is 33 MB long, just over the
  // limit, and its raw text must shrink to 64 bytes or less, not be kept up to the limit.
  const Case cases[] = {
      {"a record of stray '<'", std::string(3'000'000, '<') + "<EOR>\n", "malformed tag", 0,
       3'000'010},
      {"a record of 20,000 fields", manyFields + "<EOR>\n", "more than 10000 fields", 10000,
       manyFields.size() + 10},
      {"a record longer than 32 MB", "<CALL:5>QX9ZZ " + std::string(33u << 20, 'x') + "<EOR>\n",
       "longer than 32 MB", 1, 64},
  };
  for (const Case& c : cases) {
    const std::vector<ReadBack> got = ReadAll(c.before + kGoodRecord);
    // Exactly two records: the hostile one is given once, not in pieces, and the good one after it
    // is found again.
    ASSERT_EQ(got.size(), 2u) << c.what;
    // One problem for the whole record, even with three million stray "<"; a problem for each
    // would let the file decide how much memory the reports take.
    EXPECT_EQ(got[0].problems, 1u) << c.what;
    EXPECT_NE(got[0].firstProblem.find(c.problem), std::string::npos)
        << c.what << ": " << got[0].firstProblem;
    EXPECT_LE(got[0].fields, c.mostFields) << c.what;
    EXPECT_LE(got[0].rawSize, c.mostRaw) << c.what;
    EXPECT_EQ(got[1].problems, 0u) << c.what << ": " << got[1].firstProblem;
    EXPECT_EQ(got[1].fields, 5u) << c.what;
  }
}

TEST(AdifHostileInput, FilesWithoutAnyEndAreRejectedNotPassedOverInSilence) {
  test::TempDir dir;
  const CountryList countries = SmallCountryList();
  // The literal is split after \x7f because the E that follows is itself a hex digit and would be
  // read as part of the escape.
  std::string garbage =
      "\x7f"
      "ELF\x02\x01";
  // 251 is prime and does not divide 7919, so every 251 steps run through all values from 0 to
  // 250. The "<" is therefore in the garbage at least 15 times, and the reader does meet something
  // like a tag.
  for (int i = 0; i < 4000; ++i) garbage += static_cast<char>((i * 7919) % 251);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"a header without <EOH> and a record without <EOR>",
       "Exported by hand\n" + kGoodRecord.substr(0, kGoodRecord.find("<EOR>")), "no <EOR>"},
      {"a header without <EOH> and a field past the end", "Header\n<CALL:5>QX1AB <NAME:90>Bob",
       "runs past the end"},
      {"binary garbage", garbage, "malformed tag"},
  };
  for (const Case& c : cases) {
    OpenLog log;
    ASSERT_TRUE(log.Open(dir.Path()));
    dir.Write("IN.ADI", c.bytes);
    RecordingListener listener;
    const ImportResult r = log.Import(countries, dir.File("IN.ADI"), {}, &listener);
    // Each of these files counts as one rejected record with one note. A result of no records at
    // all would look like an empty file that went well.
    EXPECT_EQ(r.rejected, 1) << c.what;
    EXPECT_EQ(r.imported, 0) << c.what;
    ASSERT_EQ(listener.notes.size(), 1u) << c.what;
    EXPECT_NE(listener.notes[0].text.find(c.reason), std::string::npos)
        << c.what << ": " << listener.notes[0].text;
    // The cases share one directory and so one logbook, which is closed here before the next case
    // opens it.
    log.Close();
  }
}

TEST(AdifHostileInput, ReportsQuoteNoControlBytesAndNoWholeHugeValues) {
  test::TempDir dir;
  const std::string name(100'000, 'N');
  dir.Write("IN.ADI",
            "<CALL:5>QX1AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 <FREQ:6>14.200 "
            "<MODE:3>SSB <NAME:" +
                std::to_string(name.size()) + ">" + name +
                " <EOR>\n"
                "<CALL:5>QX2AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 <FREQ:6>14.200 "
                "<MODE:9>\x1b]0;owned\x07 <EOR>\n"
                "<\x1b[2J <EOR>\n");
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  RecordingListener listener;
  const ImportResult r = log.Import(SmallCountryList(), dir.File("IN.ADI"), {}, &listener);
  EXPECT_EQ(r.imported, 1);
  // One note for each record. The first contact is imported all the same, and its note must stay
  // short although the name has 100,000 characters.
  ASSERT_EQ(listener.notes.size(), 3u);
  for (const ImportNote& n : listener.notes) {
    EXPECT_LT(n.text.size(), 300u) << n.text.substr(0, 300);
    for (char c : n.text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << n.text;
  }
  // The mode's 9 bytes end before the \x07, so that byte is no part of the value. The note shows
  // the escape byte as the four characters \x1b, and the letters in capitals.
  EXPECT_NE(listener.notes[1].text.find("mode \\x1b]0;OWNED is no ADIF mode"), std::string::npos)
      << listener.notes[1].text;
  // Only the notes are made printable. The file of rejected records must keep the bytes as they
  // came, or it could not be mended and imported again.
  auto bytes = ReadWholeFile(r.reportPath);
  ASSERT_TRUE(bytes);
  const std::string rejected(bytes->begin(), bytes->end());
  EXPECT_NE(rejected.find("<MODE:9>\x1b]0;owned\x07 <EOR>"), std::string::npos)
      << "the records themselves stay verbatim";
}

TEST(AdifHostileInput, AMendedRejectedFileImports) {
  test::TempDir dir;
  const CountryList countries = SmallCountryList();
  // Rejected for a call with "<" in it, and for a tag without a length.
  dir.Write("IN.ADI", std::string("<CALL:5>QX<AB <QSO_DATE:8>20230704 <TIME_ON:4>1000 "
                                  "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"
                                  "<CALL:5>QX2CD <QSO_DATE:8>20230704 <TIME_ON:4>1100 "
                                  "<FREQ:6>14.200 <MODE:3>SSB <SIG> <EOR>\n"));
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  ImportResult first = log.Import(countries, dir.File("IN.ADI"));
  ASSERT_EQ(first.rejected, 2);
  auto bytes = ReadWholeFile(first.reportPath);
  ASSERT_TRUE(bytes);
  std::string mended(bytes->begin(), bytes->end());
  // The mended call is as long as the bad one, so its length of 5 still holds; the tag without a
  // length is taken out whole.
  for (auto [bad, good] :
       {std::pair<std::string, std::string>{"<CALL:5>QX<AB", "<CALL:5>QX1AB"}, {"<SIG> ", ""}}) {
    // Searched from the end, so if the text stands in the file more than once, the last place is
    // the one mended.
    const std::size_t at = mended.rfind(bad);
    ASSERT_NE(at, std::string::npos) << bad;
    mended.replace(at, bad.size(), good);
  }
  dir.Write("MENDED.ADI", mended);
  RecordingListener listener;
  ImportResult again = log.Import(countries, dir.File("MENDED.ADI"), {}, &listener);
  EXPECT_EQ(again.imported, 2) << (listener.notes.empty() ? "" : listener.notes[0].text);
  EXPECT_EQ(again.rejected, 0);
  log.Close();
}

TEST(AdifHostileInput, APipeIsRefusedRatherThanReadAsEmpty) {
  test::TempDir dir;
  // Counting the records first would consume what a pipe holds.
  const std::string fifo = dir.File("IN.ADI");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  // Nothing ever opens the other end of the pipe, so an ordinary blocking open for reading would
  // wait here for good.
  const ImportResult r = log.Import(SmallCountryList(), fifo);
  EXPECT_FALSE(r.complete);
  EXPECT_NE(r.failure.find("not a file"), std::string::npos) << r.failure;
  EXPECT_EQ(r.records, 0);
  EXPECT_FALSE(FileExists(dir.File("IN.rejected.adi")));
  log.Close();
}

// A killed export leaves its temporary file; the next export to that name
// removes it, and nothing that is not one, nor one another export holds.
TEST(AdifHostileInput, AnExportRemovesTheTemporaryFilesKilledExportsLeft) {
  test::TempDir dir;
  const CountryList countries = SmallCountryList();
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  log.SaveNew(countries, Contact("QX1AB", "SSB", "14.200"));
  const DxccNumbers noNumbers;
  ExportTables tables{log.bands, countries, noNumbers, {}, "W1XYZ"};
  // Only the first name is one to remove: a dot, the target's name, a dot and six characters. The
  // others each miss by one thing: a lock held on the file, five characters at the end, another
  // target, or no leading dot.
  const struct {
    const char* name;
    bool held;
    bool stays;
  } files[] = {{".OUT.adi.Ab12Cd", false, false},
               {".OUT.adi.zz99ZZ", true, true},
               {".OUT.adi.notes", false, true},
               {".OTHER.adi.Ab12Cd", false, true},
               {"OUT.adi.Ab12Cd", false, true}};
  std::vector<int> held;
  for (const auto& f : files) {
    dir.Write(f.name, std::string(1000, 'x'));
    if (!f.held) continue;
    held.push_back(open(dir.File(f.name).c_str(), O_RDONLY | O_CLOEXEC));
    // A flock lock belongs to this opening of the file, so the export meets it as foreign even in
    // the same process. It ends when the descriptor is closed, which is why the descriptors stay
    // open until the files have been checked.
    ASSERT_EQ(flock(held.back(), LOCK_EX | LOCK_NB), 0);
  }
  NoProgress progress;
  const ExportResult r = ExportAdifFile(log.log, tables, dir.File("OUT.adi"), DateTime{}, progress);
  EXPECT_TRUE(r.ok) << r.failure;
  for (const auto& f : files)
    EXPECT_EQ(std::filesystem::exists(dir.File(f.name)), f.stays) << f.name;
  for (int fd : held) close(fd);
  log.Close();
}

TEST(AdifHostileInput, AnExportNeverReplacesTheLogbookOrItsFiles) {
  test::TempDir dir;
  const CountryList countries = SmallCountryList();
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  log.SaveNew(countries, Contact("QX1AB", "SSB", "14.200"));
  log.Close();
  ASSERT_TRUE(log.Open(dir.Path()));
  const DxccNumbers noNumbers;
  ExportTables tables{log.bands, countries, noNumbers, {}, "W1XYZ"};
  for (const char* ext : {"KLV", "MEM", "CSU", "ZSU"}) {
    const std::string target = log.log.CompanionPath(ext);
    // Read before the export is tried, so the comparison at the end shows that a refused export
    // has not emptied or shortened the file. The logbook is open all the while.
    const auto before = ReadWholeFile(target);
    ASSERT_TRUE(before) << target;
    NoProgress progress;
    const ExportResult r = ExportAdifFile(log.log, tables, target, DateTime{}, progress);
    EXPECT_FALSE(r.ok) << target;
    EXPECT_NE(r.failure.find("logbook"), std::string::npos) << r.failure;
    EXPECT_EQ(ReadWholeFile(target), before) << target;
  }
  log.Close();
}

}  // namespace
}  // namespace kelvo::test

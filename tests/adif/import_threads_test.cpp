// An import on several threads leaves the same files as one on a single
// thread, and the batches it works in come back in their order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "adif/ordered_batches.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

// A file of many batches' worth of records of every kind an import meets:
// warnings, rejections, duplicates (of the logbook's contact and of earlier
// records), remarks, fields kept beside the contacts, calls whose prefix
// names two countries or none (the chooser is asked), and one record in
// a hundred confirmed.
std::string MixedFile(int records) {
  std::string text = "mixed records\n<EOH>\n";
  auto field = [&](const std::string& name, const std::string& value) {
    text += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  };
  for (int i = 0; i < records; ++i) {
    const int kind = i % 13;
    std::string call = (i % 3 == 0 ? "DL" : "QX") + std::to_string(i % 10) + "A" +
                       std::string(1, static_cast<char>('A' + i % 26));
    if (kind == 4) call = "QH6" + std::string(1, static_cast<char>('A' + i % 26));  // two countries
    if (kind == 5) call = "ZZ" + std::to_string(i % 10) + "X";                      // none
    if (kind == 6) call = "FY/DL" + std::to_string(i % 10) + "AB";                  // unchecked
    if (kind == 7) call = "DL1ABC";  // the logbook's contact, again and again
    if (kind != 8) field("CALL", call);
    const int day = 1 + (i / 13) % 28;
    field("QSO_DATE", kind == 7
                          ? "19940407"
                          : "2023" + std::string(day < 10 ? "070" : "07") + std::to_string(day));
    field("TIME_ON", kind == 7 ? "1234" : std::to_string(1000 + i % 50) + "15");
    field("FREQ", kind == 9 ? "5.3570" : std::to_string(14 + i % 7) + ".074123");
    field("MODE", kind == 10 ? "NOSUCHMODE" : (i % 2 ? "FT8" : "SSB"));
    if (i % 2 == 0) field("SUBMODE", "USB");
    if (kind == 11) field("NAME", "A Name Far Too Long For The Logbook");
    if (i % 4 == 0) field("COMMENT", "remark " + std::to_string(i));
    if (i % 3 == 0) field("GRIDSQUARE", "JO6" + std::to_string(i % 10) + "ab");
    if (i % 5 == 0) field("TX_PWR", std::to_string(5 + i % 100));
    if (kind == 12) field("COUNTRY", "Ruritania");
    if (i % 100 == 0) field("QSL_RCVD", "Y");
    text += "<EOR>\n";
  }
  return text;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Outcome {
  std::map<std::string, std::string> files;  // every file of the folder but the input
  ImportResult result;
  std::vector<ImportNote> notes;
};

// The mixed file imported into a logbook holding one contact, on
// `threads` threads, with the fixture's unattended chooser or (`asking`)
// one that answers.
Outcome ImportOn(const char* threads, bool asking) {
  setenv("KELVO_THREADS", threads, 1);
  TempDir dir;
  dir.Write("IN.ADI", MixedFile(3000));
  const CountryList countries = SmallCountryList();
  Outcome out;
  {
    OpenLog log;
    EXPECT_TRUE(log.Open(dir.Path()));
    log.SaveNew(countries, Contact("DL1ABC", "SSB", "14.200"));
    ScriptedChooser answering;
    answering.slot = 2;
    SummaryContext counting{
        log.summary, countries,
        log.lookup,  asking ? static_cast<CountryChooser&>(answering) : log.chooser,
        log.bands,   log.lists,
        log.checks};
    ImportContext import{log.log, counting, log.modes, log.dxcc, {}};
    ImportOptions options;
    options.confirmations = true;
    NoProgress progress;
    RecordingListener listener;
    out.result = ImportAdif(import, dir.File("IN.ADI"), options, progress, &listener);
    out.notes = listener.notes;
    if (asking) {
      EXPECT_GT(answering.chooseCalls, 0);
      EXPECT_FALSE(answering.addKeys.empty());
    }
    log.Close();
  }
  unsetenv("KELVO_THREADS");
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    if (entry.path().filename() != "IN.ADI")
      out.files[entry.path().filename().string()] = Bytes(entry.path());
  return out;
}

TEST(AdifImportThreads, SeveralThreadsLeaveTheFilesOneThreadLeaves) {
  for (const bool asking : {false, true}) {
    SCOPED_TRACE(asking ? "a chooser that answers" : "the unattended chooser");
    const Outcome one = ImportOn("1", asking);
    const Outcome many = ImportOn("8", asking);
    // The fixture has every kind it is meant to have.
    EXPECT_TRUE(one.result.complete) << one.result.failure;
    EXPECT_GT(one.result.rejected, 0);
    EXPECT_GT(one.result.warnings, 0);
    EXPECT_GT(one.result.duplicates, 0);
    EXPECT_GT(one.result.confirmed, 0);
    EXPECT_GT(one.result.uncheckedCalls, 0);
    EXPECT_GT(one.result.withoutCountry, 0);
    EXPECT_EQ(one.files.count("LOG.FLD"), 1u);
    EXPECT_EQ(one.files.count("IN.rejected.adi"), 1u);

    EXPECT_EQ(many.result.records, one.result.records);
    EXPECT_EQ(many.result.imported, one.result.imported);
    EXPECT_EQ(many.result.duplicates, one.result.duplicates);
    EXPECT_EQ(many.result.confirmed, one.result.confirmed);
    EXPECT_EQ(many.result.rejected, one.result.rejected);
    EXPECT_EQ(many.result.warnings, one.result.warnings);
    EXPECT_EQ(many.result.withoutCountry, one.result.withoutCountry);
    EXPECT_EQ(many.result.modeMappings, one.result.modeMappings);
    EXPECT_EQ(many.result.noBandRow, one.result.noBandRow);
    ASSERT_EQ(many.notes.size(), one.notes.size());
    for (std::size_t i = 0; i < one.notes.size(); ++i) {
      EXPECT_EQ(many.notes[i].line, one.notes[i].line);
      EXPECT_EQ(many.notes[i].text, one.notes[i].text);
    }
    ASSERT_EQ(many.files.size(), one.files.size());
    for (const auto& [name, bytes] : one.files) {
      ASSERT_EQ(many.files.count(name), 1u) << name;
      EXPECT_TRUE(many.files.at(name) == bytes) << name << " differs";
    }
  }
}

// Batches numbered as filled, worked on by threads that take turns of
// different lengths: they come back in order, each worked once, and a stop
// in the middle ends everything without waiting for the rest of the input.
struct Numbered {
  int first = 0, count = 0;
  std::vector<int> worked;
};

TEST(AdifImportThreads, BatchesComeBackInTheirOrderAndAStopEndsThem) {
  for (const int workers : {0, 1, 5}) {
    SCOPED_TRACE(workers);
    for (const int stopAfter : {-1, 7}) {
      constexpr int kTotal = 1000, kPerBatch = 10;
      int next = 0;
      std::atomic<int> filled{0};
      OrderedBatches<Numbered> batches(
          workers, 6,
          [&](Numbered& b) {
            b.first = next;
            b.count = std::min(kPerBatch, kTotal - next);
            next += b.count;
            ++filled;
            return next < kTotal;
          },
          [&](Numbered& b, int worker) {
            EXPECT_LT(worker, std::max(1, workers));
            b.worked.clear();
            for (int i = 0; i < b.count; ++i) b.worked.push_back(b.first + i);
            std::this_thread::sleep_for(std::chrono::microseconds((b.first * 7919) % 300));
          },
          [](const Numbered& b) { return b.count == 0; });
      int expected = 0, taken = 0;
      while (Numbered* b = batches.Next()) {
        for (const int n : b->worked) EXPECT_EQ(n, expected++);
        batches.Done(b);
        if (++taken == stopAfter) batches.Stop();
      }
      if (stopAfter < 0) {
        EXPECT_EQ(expected, kTotal);
      } else {
        EXPECT_EQ(taken, stopAfter);
        // Filling stopped within the batches in flight.
        EXPECT_LE(filled.load(), stopAfter + 6 + 1);
      }
    }
  }
}

}  // namespace
}  // namespace kelvo::test

// A count shared out over several threads leaves exactly what a count on
// one thread leaves: the statistics files' bytes, the order of the nodes,
// the current node, the lookup and check state, and the questions asked.
#include <gtest/gtest.h>

#include <filesystem>

#include "logbook/header_records.h"
#include "platform/files.h"
#include "summary/summary_files.h"
#include "tests/summary/summary_fixture.h"

namespace kelvo {
namespace {

using namespace test;

// Adds the country the operator is asked for, as the New Country dialog
// does: the list grows while the count runs.
class AddingChooser : public CountryChooser {
 public:
  explicit AddingChooser(CountryList& list) : list_(list) {}
  std::size_t ChooseCountry(const CountryCandidates&) override {
    ++chooseCalls;
    return 1;
  }
  bool AddCountry(const std::string& key, CountryEntry& slot) override {
    asked.push_back(key);
    if (key.rfind("ZZ9", 0) != 0) return false;  // Escape
    slot = CountryRow("ZZ90", "ZZ9Z", "Atlantis", "AF", "05", "07");
    list_.AddCountry(slot);
    return true;
  }
  int chooseCalls = 0;
  std::vector<std::string> asked;

 private:
  CountryList& list_;
};

// One count's own list, state and tables.
struct Counted {
  explicit Counted(const CountryList& start) : countries(start) {}
  CountryList countries;
  CountryLookupState lookup;
  CheckState checks;
  LogSummary summary;
  AddingChooser chooser{countries};
  RecordedProgress progress;
  bool ran = false;
};

struct CountInPartsTest : SummaryFixture {
  struct Kind {
    const char *call, *mode, *freq, *country, *cq, *itu, *qsl;
    std::uint8_t flags;
  };
  // The contacts' kinds; the first makes up most of the log, so its cell
  // passes what the files' cells hold.
  static constexpr Kind kKinds[] = {
      {"DL1ABC", "SSB", "14.200", "Fredonia", "14", "28", "Y", 0},
      {"Q1XY", "CW", "7.010", "Ruritania", "24", "44", "N", 0},
      {"QH6ABC", "SSB", "14.200", "Tiny Isle", "31", "61", "N", 0},
      // Not in the list by name and zones: the full lookup, which reuses
      // the country of the contact before for the same first four
      // characters, or asks.
      {"QH6ABD", "SSB", "14.200", "", "00", "00", "N", 0},
      {"Q1ABC", "SSB", "14.200", "Fredonia", "15", "29", "N", 0},
      {"ZZ9ZZ", "SSB", "14.200", "", "00", "00", "N", 0},
      {"ZZ8AB", "SSB", "14.200", "", "00", "00", "N", 0},
      // Found only once the operator added it.
      {"ZZ9AA", "CW", "3.520", "Atlantis", "05", "07", "Y", 0},
      {"X", "SSB", "14.200", "Fredonia", "14", "28", "N", 0},        // call
      {"DL2XYZ", "XYZ", "14.200", "Fredonia", "14", "28", "N", 0},   // mode
      {"DL3XYZ", "SSB", "99.999", "Tiny Isle", "31", "61", "N", 0},  // no band
      {"DL4XYZ", "CW", "7.010", "Ruritania", "24", "44", "Y", kDeletedBit},
      {"Q2ABC", "CW", "7.010", "Ruritania", "24", "44", "Y", 254},  // other flags: live
  };
  static constexpr std::int32_t kContacts = 40000;

  // One contact of each kind stored, then copied over the log in a
  // scrambled order.
  void SetUp() override {
    SummaryFixture::SetUp();
    for (const Kind& k : kKinds) {
      EntryForm f = Form(k.call, k.mode, k.freq, k.qsl);
      f.country = k.country;
      f.cqZone = k.cq;
      f.ituZone = k.itu;
      f.recFlags = k.flags;
      ASSERT_TRUE(log.StoreQso(f, log.NextRecordNo()));
    }
    constexpr std::int64_t kinds = std::size(kKinds);
    std::vector<QsoBytes> stored(kinds);
    for (std::int64_t i = 0; i < kinds; ++i)
      ASSERT_TRUE(
          log.ReadRawQso(stored[static_cast<std::size_t>(i)], static_cast<std::int32_t>(i + 1)));
    log.CloseLogBook();
    {
      RecordFile file;
      ASSERT_TRUE(file.Open(log.LogPath(), kQsoRecordSize, RecordFile::Mode::ReadWrite));
      std::uint32_t seed = 12345;
      for (std::int64_t n = kinds + 1; n <= kContacts; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t pick = (seed >> 8) % 100;
        const std::size_t kind = pick < 85 ? 0 : 1 + pick % (kinds - 1);
        ASSERT_TRUE(file.Write(n + kHeaderRecords - 1, stored[kind]));
      }
    }
    ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
    ASSERT_EQ(log.NextRecordNo(), kContacts + 1);
  }

  void Count(Counted& c, const CountingPlan& plan) {
    SummaryContext into{c.summary, c.countries, c.lookup, c.chooser, bands, lists, c.checks};
    c.ran = CountLogBook(log, into, c.progress, plan);
  }

  void ExpectSame(const Counted& one, const Counted& many, std::int32_t lastRead = kContacts) {
    EXPECT_TRUE(one.ran);
    EXPECT_TRUE(many.ran);
    const SummaryFileBytes a = EncodeSummaryFiles(one.summary);
    const SummaryFileBytes b = EncodeSummaryFiles(many.summary);
    EXPECT_EQ(a.countries, b.countries);
    EXPECT_EQ(a.zones, b.zones);
    EXPECT_EQ(a.full, b.full);
    EXPECT_EQ(one.summary.Countries(), many.summary.Countries());
    EXPECT_EQ(one.summary.CurrentIndex(), many.summary.CurrentIndex());
    EXPECT_EQ(one.lookup.current, many.lookup.current);
    EXPECT_EQ(one.lookup.found, many.lookup.found);
    EXPECT_EQ(one.lookup.lastKey, many.lookup.lastKey);
    EXPECT_EQ(one.checks.CallValid, many.checks.CallValid);
    EXPECT_EQ(one.checks.ModeValid, many.checks.ModeValid);
    EXPECT_EQ(one.checks.FreqValid, many.checks.FreqValid);
    EXPECT_EQ(one.checks.DateValid, many.checks.DateValid);
    EXPECT_EQ(one.checks.TimeValid, many.checks.TimeValid);
    EXPECT_EQ(one.checks.CurrentBand, many.checks.CurrentBand);
    EXPECT_EQ(one.checks.CurrentMode, many.checks.CurrentMode);
    EXPECT_EQ(one.chooser.asked, many.chooser.asked);
    EXPECT_EQ(one.chooser.chooseCalls, many.chooser.chooseCalls);
    EXPECT_EQ(one.countries.Countries().size(), many.countries.Countries().size());
    EXPECT_EQ(many.progress.calls.back(), lastRead);
  }
};

TEST_F(CountInPartsTest, ManyThreadsCountAsOneThreadDoes) {
  Counted one(countries);
  Count(one, {1, 16384});
  // The fixture holds what it is meant to: a cell beyond the files' field,
  // the operator asked (and a country added), contacts counted nowhere.
  ASSERT_GT(
      one.summary.Countries()[one.summary.FindCountryNode("Fredonia")].counts.At(kSsb, k20m).worked,
      kMaxStoredCount);
  ASSERT_FALSE(one.chooser.asked.empty());
  ASSERT_EQ(one.countries.Countries().size(), countries.Countries().size() + 1);
  ASSERT_FALSE(one.summary.CurrentCountryCounts() == nullptr);

  struct Plan {
    unsigned threads;
    std::int32_t perPart;
  };
  // Parts of one contact, of a prime size, and larger than the log.
  for (const Plan p : {Plan{2, 1}, Plan{4, 97}, Plan{8, 1000}, Plan{3, 39999}, Plan{8, 50000}}) {
    SCOPED_TRACE(testing::Message() << p.threads << " threads, " << p.perPart << " a part");
    Counted many(countries);
    Count(many, {p.threads, p.perPart});
    ExpectSame(one, many);
  }
}

// The contacts of the log end with each kind in turn: the state left is
// that of the last contact whichever kind it is (a hit, a full lookup, a
// deleted one after either).
TEST_F(CountInPartsTest, StateLeftByTheLastContactOfEachKind) {
  log.CloseLogBook();
  const std::int32_t kinds = static_cast<std::int32_t>(std::size(kKinds));
  for (std::int32_t k = 1; k <= kinds; ++k) {
    SCOPED_TRACE(kKinds[k - 1].call);
    {
      RecordFile file;
      ASSERT_TRUE(file.Open(log.LogPath(), kQsoRecordSize, RecordFile::Mode::ReadWrite));
      QsoBytes last{};
      ASSERT_TRUE(file.Read(k + kHeaderRecords - 1, last));
      ASSERT_TRUE(file.Write(kContacts + kHeaderRecords - 1, last));
    }
    ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
    Counted one(countries), many(countries);
    Count(one, {1, 16384});
    Count(many, {4, 333});
    ExpectSame(one, many);
    log.CloseLogBook();
  }
}

// A logbook cut short while it is counted (in the middle of a contact)
// is counted up to its last whole contact, on one thread and in parts
// alike, whichever part the cut falls in.
TEST_F(CountInPartsTest, LogBookCutShortUnderTheCount) {
  constexpr std::int32_t kLeft = 25000;
  std::filesystem::resize_file(log.LogPath(), (kHeaderRecords + kLeft) * kQsoRecordSize + 60);
  ASSERT_EQ(log.NextRecordNo(), kContacts + 1);
  Counted one(countries);
  Count(one, {1, 16384});
  std::int32_t worked = 0;
  for (const CountryCounts& c : one.summary.Countries())
    for (int m = 1; m <= kSummaryModes; ++m)
      for (int b = 1; b <= kSummaryBands; ++b) worked += c.counts.At(m, b).worked;
  ASSERT_GT(worked, kLeft / 2);
  ASSERT_LT(worked, kLeft);
  for (const CountingPlan plan :
       {CountingPlan{4, 97}, CountingPlan{8, 1000}, CountingPlan{2, 24999}}) {
    SCOPED_TRACE(testing::Message() << plan.threads << " threads, " << plan.contactsPerPart);
    Counted many(countries);
    Count(many, plan);
    ExpectSame(one, many, kLeft);
  }
}

// A count reads every contact's remark reference on its way, so that the
// remark slots need no pass of their own: what it leaves is what the pass
// finds (a deleted contact's reference counts, a far one does not), and a
// count stopped early leaves the pass to be made.
TEST_F(CountInPartsTest, RemarkSlotsFoundOnTheWay) {
  const std::int64_t held = log.MemoRecordCount();
  log.CloseLogBook();
  {
    RecordFile file;
    ASSERT_TRUE(file.Open(log.LogPath(), kQsoRecordSize, RecordFile::Mode::ReadWrite));
    QsoBytes deleted{};
    ASSERT_TRUE(file.Read(12 + kHeaderRecords - 1, deleted));  // DL4XYZ, deleted
    ASSERT_NE(RawRecFlags(deleted) & kDeletedBit, 0);
    const struct {
      std::int32_t n;
      std::int64_t ref;
      bool isDeleted;
    } refs[] = {{5000, held + 7, false},
                {39000, held + LogBookFile::kFarRemarkSlots - 1, true},
                {30000, held + LogBookFile::kFarRemarkSlots, false},
                {kContacts, held + 300, false}};
    for (const auto& r : refs) {
      QsoBytes raw{};
      if (r.isDeleted)
        raw = deleted;
      else
        ASSERT_TRUE(file.Read(r.n + kHeaderRecords - 1, raw));
      PutI32(raw, qso_offsets::kMemoRefAt, static_cast<std::int32_t>(r.ref));
      ASSERT_TRUE(file.Write(r.n + kHeaderRecords - 1, raw));
    }
  }
  ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
  const std::int64_t missing = log.MissingRemarks();
  ASSERT_EQ(missing, LogBookFile::kFarRemarkSlots);
  log.CloseLogBook();

  for (const CountingPlan plan :
       {CountingPlan{1, 16384}, CountingPlan{4, 97}, CountingPlan{8, 1000}}) {
    SCOPED_TRACE(testing::Message() << plan.threads << " threads, " << plan.contactsPerPart);
    ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
    Counted counted(countries);
    Count(counted, plan);
    ASSERT_TRUE(counted.ran);
    EXPECT_EQ(log.MissingRemarks(), missing);
    log.CloseLogBook();
  }
  // A new remark goes after every reference the count met.
  ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
  Counted counted(countries);
  Count(counted, {4, 1000});
  EntryForm f = Form("DL9NEW", "CW", "7.010", "N");
  f.remark = "new";
  ASSERT_TRUE(log.StoreQso(f, log.NextRecordNo()));
  QsoRecord rec;
  std::string remark;
  ASSERT_TRUE(log.ReadContact(kContacts + 1, rec, remark));
  EXPECT_EQ(rec.MemoRef, held + missing);
  EXPECT_EQ(remark, "new");
  log.CloseLogBook();
}

// Esc on the progress window stops a count in parts too.
TEST_F(CountInPartsTest, StopRequestStopsACountInParts) {
  class StoppingProgress : public RecordedProgress {
   public:
    bool StopRequested() override { return ++asked > 3; }
    int asked = 0;
  };
  StoppingProgress stopping;
  CountryList own = countries;
  AddingChooser chooser(own);
  SummaryContext into{summary, own, lookup, chooser, bands, lists, checks};
  // A reference the stopped count never reached still keeps its slots.
  const std::int64_t held = log.MemoRecordCount();
  log.CloseLogBook();
  {
    RecordFile file;
    ASSERT_TRUE(file.Open(log.LogPath(), kQsoRecordSize, RecordFile::Mode::ReadWrite));
    QsoBytes raw{};
    ASSERT_TRUE(file.Read(kContacts + kHeaderRecords - 1, raw));
    PutI32(raw, qso_offsets::kMemoRefAt, static_cast<std::int32_t>(held + 40));
    ASSERT_TRUE(file.Write(kContacts + kHeaderRecords - 1, raw));
  }
  ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
  EXPECT_FALSE(CountLogBook(log, into, stopping, {4, 1000}));
  ASSERT_FALSE(stopping.calls.empty());
  EXPECT_LT(stopping.calls.back(), kContacts);
  EXPECT_EQ(log.MissingRemarks(), 41);
}

}  // namespace
}  // namespace kelvo

// Kills at every step that changes a file: a child process opens the
// logbook as the program does, runs pack, merge, rebuild, a save or a close
// and is killed with SIGKILL just before its n-th file step; the test then
// opens the logbook again and checks that nothing was lost or mixed up:
// the logbook opens, every contact is there with its own remark and its
// own kept fields, the statistics equal a fresh count, and no temporary
// file is left. The kept fields' database counts its steps too.
//
// KELVO_CRASH_KILLS sets how many kill points each operation gets (spread
// evenly over its steps; every step when it has fewer); "all" takes every
// step. bench/run.sh runs the longer mode.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "adif/import_adif.h"
#include "adif/unattended_chooser.h"
#include "extras/kept_field_store.h"
#include "pack_merge/merge_logbook.h"
#include "pack_merge/pack_logbook.h"
#include "platform/file_steps.h"
#include "platform/files.h"
#include "summary/log_statistics.h"
#include "tests/summary/summary_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

using namespace test;

constexpr int kContacts = 12;
constexpr int kSecondContacts = 8;
constexpr int kImported = 6;
// The contact whose call the "rename" operation mends, and its new call.
constexpr std::int32_t kRenamed = 5;
constexpr const char* kNewCall = "DL5NEC";  // without a remark, as before

// The kept field every contact carries: its own, naming the call it was
// made with, so a field that reached the wrong contact shows.
constexpr const char* kOwner = "APP_TEST_OWNER";
std::string OwnerOf(const std::string& call) { return "of " + call; }

// The remark every contact carries: its own, so a remark that reached the
// wrong contact shows.
std::string RemarkFor(const std::string& call) {
  return call.back() == 'C' ? std::string() : "remark of " + call;
}

// What the program holds for one open logbook, opened and closed as the
// program does (the logbook, then its statistics).
struct Program {
  explicit Program(const std::string& dir) : dir(dir) {
    countries.AddRow(CountryRow("DA00", "DRZZ", "Fredonia", "EU", "14", "28"));
    countries.AddRow(CountryRow("Q00", "QZZ", "Ruritania", "AS", "24", "44"));
    log.SetLogPath(dir, "LOG.KLV");
  }

  bool Open() {
    if (!log.OpenLogBook(bands, modes, lists)) return false;
    recount = OpenStatistics(log, summary, CountingTables{countries, bands, lists});
    interrupted = log.Interrupted().has_value();
    // The operator has been told.
    return log.ForgetInterruptedOperation();
  }
  void Close() {
    (void)CloseStatistics(log, summary);
    log.CloseLogBook();
  }

  // As the record edit dialog saves (summary_update.h): the lookup and
  // checks, the contact stored, then counted.
  void Enter(EntryForm& form) {
    LookupByPrefix(countries, form.call, lookup, candidates, chooser);
    CheckAllFields(form.call, form.mode, form.freq, form.date, form.time, bands, lists, checks);
    TakeLookedUpCountry(lookup, form);
  }
  void SaveNew(EntryForm form) {
    Enter(form);
    ASSERT_TRUE(log.StoreQso(form, log.NextRecordNo()));
    AddContactCounts(ctx, form);
  }
  void Edit(std::int32_t n, const std::function<void(EntryForm&)>& change) {
    EntryForm form;
    ASSERT_TRUE(log.ReadQso(form, n));
    const QsoRecord old = log.RecordBuffer();
    const bool wasDeleted = old.Deleted();
    change(form);
    if ((form.recFlags & kDeletedBit) != 0) {
      FollowEdit(log, n, old, form);
      ASSERT_TRUE(log.StoreQso(form, n));
      if (!wasDeleted) RemoveContactCounts(ctx, old);
      return;
    }
    Enter(form);
    FollowEdit(log, n, old, form);
    ASSERT_TRUE(log.StoreQso(form, n));
    AddContactCounts(ctx, form);
    if (!wasDeleted) RemoveContactCounts(ctx, old);
  }

  std::string dir;
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  CountryList countries;
  LogBookFile log;
  LogSummary summary;
  CountryLookupState lookup;
  CountryCandidates candidates;
  ScriptedChooser chooser;
  CheckState checks;
  SummaryContext ctx{summary, countries, lookup, chooser, bands, lists, checks};
  RecountReason recount = RecountReason::None;
  bool interrupted = false;
};

EntryForm ContactForm(const std::string& call, const std::string& freq, bool confirmed) {
  EntryForm f;
  f.call = call;
  f.mode = "SSB";
  f.freq = freq;
  f.time = "1234";
  f.date = "070494";
  f.hisRst = f.myRst = "59";
  f.qslSent = "N";
  f.qslReceived = confirmed ? "Y" : "N";
  f.remark = RemarkFor(call);
  return f;
}

std::string Call(const char* prefix, int i, char last) {
  return prefix + std::to_string(i) + "A" + std::string(1, last);
}

// Every contact of the logbook gets its kept field, as an import gives it.
void KeepOwners(const LogBookFile& log) {
  KeptFieldStore store;
  ASSERT_TRUE(store.Open(log, KeptFieldStore::Access::Write)) << store.Failure();
  for (std::int32_t n = 1; n < log.NextRecordNo(); ++n) {
    QsoRecord rec;
    std::string remark;
    ASSERT_TRUE(log.ReadContact(n, rec, remark));
    KeptFields fields;
    fields.Set(kOwner, OwnerOf(rec.Call), 0);
    ASSERT_TRUE(store.Put(n, rec, fields));
  }
}

// Ending in C: contacts without a remark (RemarkFor).
std::string ImportCall(int i) { return "DI" + std::to_string(i) + "IC"; }

// The ADIF file the "import" operation reads.
std::string ImportFile() {
  std::string text = "records to import\n<EOH>\n";
  for (int i = 1; i <= kImported; ++i) {
    const std::string call = ImportCall(i), owner = OwnerOf(call);
    text += "<CALL:" + std::to_string(call.size()) + ">" + call +
            " <QSO_DATE:8>20230115 <TIME_ON:6>1200" + std::to_string(10 + i) +
            " <FREQ:9>14.200123 <MODE:3>SSB <" + kOwner + ":" + std::to_string(owner.size()) + ">" +
            owner + " <EOR>\n";
  }
  return text;
}

ImportResult RunImport(Program& p) {
  static const DxccNumbers kNoNumbers;
  CountryLookupState lookup;
  CheckState checks;
  UnattendedChooser chooser;
  SummaryContext ctx{p.summary, p.countries, lookup, chooser, p.bands, p.lists, checks};
  ImportContext import{p.log, ctx, p.modes, kNoNumbers, {}};
  NoProgress progress;
  return ImportAdif(import, p.dir + "IN.ADI", {}, progress, nullptr);
}

// LOG.KLV with counted contacts, three of them deleted, statistics closed
// normally; SECOND.KLV to merge into it.
void MakeLogBooks(const std::string& dir) {
  {
    Program p(dir);
    ASSERT_TRUE(p.Open());
    for (int i = 1; i <= kContacts; ++i)
      p.SaveNew(ContactForm(Call(i % 2 ? "DL" : "Q", i, "ABC"[i % 3]), i % 4 ? "14.200" : "7.010",
                            i % 5 == 0));
    for (std::int32_t n : {2, 7, 11}) p.Edit(n, [](EntryForm& f) { f.recFlags |= kDeletedBit; });
    KeepOwners(p.log);
    p.Close();
  }
  Program second(dir);
  second.log.SetLogPath(dir, "SECOND.KLV");
  ASSERT_TRUE(second.log.OpenLogBook(second.bands, second.modes, second.lists));
  for (int i = 1; i <= kSecondContacts; ++i) {
    EntryForm f = ContactForm(Call(i % 2 ? "DK" : "QR", i, "ABC"[i % 3]), "21.300", i % 3 == 0);
    f.country = i % 2 ? "Fredonia" : "Ruritania";
    f.cqZone = i % 2 ? "14" : "24";
    f.ituZone = i % 2 ? "28" : "44";
    ASSERT_TRUE(second.log.StoreQso(f, second.log.NextRecordNo()));
  }
  KeepOwners(second.log);
  second.log.CloseLogBook();
  FILE* in = std::fopen((dir + "IN.ADI").c_str(), "w");
  ASSERT_NE(in, nullptr);
  const std::string text = ImportFile();
  std::fwrite(text.data(), 1, text.size(), in);
  std::fclose(in);
}

// Every contact's kept field is its own; `mayLack` says which contacts may
// have none (those an interrupted merge or import appended). Reading the
// store settles a pack and rolls back a transaction a kill cut short.
void ExpectOwnKeptFields(const LogBookFile& log,
                         const std::function<bool(std::int32_t, const QsoRecord&)>& mayLack) {
  KeptFieldStore store;
  ASSERT_TRUE(store.Open(log, KeptFieldStore::Access::Write)) << store.Failure();
  for (std::int32_t n = 1; n < log.NextRecordNo(); ++n) {
    QsoRecord rec;
    std::string remark;
    ASSERT_TRUE(log.ReadContact(n, rec, remark));
    const std::optional<KeptFields> fields = store.Read(n, rec);
    const std::string owner =
        rec.Call == kNewCall ? Call("DL", kRenamed, "ABC"[kRenamed % 3]) : rec.Call;
    if (!fields) {
      EXPECT_TRUE(mayLack(n, rec)) << "contact " << n << " " << rec.Call << " lost its fields";
      continue;
    }
    ASSERT_NE(fields->Find(kOwner), nullptr) << "contact " << n;
    EXPECT_EQ(fields->Find(kOwner)->value, OwnerOf(owner)) << "contact " << n;
  }
}

struct Contact {
  std::string call;
  bool deleted;
  bool operator<(const Contact& o) const { return call < o.call; }
};

// Every contact, checked to carry its own remark.
std::vector<Contact> ReadContacts(const LogBookFile& log) {
  std::vector<Contact> out;
  for (std::int32_t n = 1; n < log.NextRecordNo(); ++n) {
    QsoRecord rec;
    std::string remark;
    EXPECT_TRUE(log.ReadContact(n, rec, remark)) << "contact " << n;
    EXPECT_EQ(remark, RemarkFor(rec.Call)) << "contact " << n << " " << rec.Call;
    out.push_back({rec.Call, rec.Deleted()});
  }
  return out;
}

std::set<std::string> LiveCalls(const std::vector<Contact>& contacts) {
  std::set<std::string> out;
  for (const Contact& c : contacts)
    if (!c.deleted) out.insert(c.call);
  return out;
}

// Nodes with a count, by name, and the zones: a fresh count has no empty
// nodes and may order the countries otherwise.
std::pair<std::map<std::string, CountTable>, ZoneCounts> FiguresOf(const LogSummary& s) {
  std::map<std::string, CountTable> countries;
  for (const CountryCounts& c : s.Countries())
    if (c.counts != CountTable{}) countries[c.name] = c.counts;
  return {countries, s.Zones()};
}

auto FreshCount(Program& p) {
  LogSummary fresh;
  CountryLookupState lookup;
  CheckState checks;
  SummaryContext ctx{fresh, p.countries, lookup, p.chooser, p.bands, p.lists, checks};
  RecordedProgress progress;
  EXPECT_TRUE(CountLogBook(p.log, ctx, progress));
  return FiguresOf(fresh);
}

// The files a logbook and its second one may leave once it is open again.
const std::set<std::string> kAllowedFiles = {
    "LOG.KLV", "LOG.MEM", "LOG.CSU", "LOG.ZSU", "LOG.SST", "LOG.FLD", "SECOND.KLV", "SECOND.MEM",
    "SECOND.FLD", "IN.ADI", "IN.rejected.adi",
    // The database's rollback journal: a kill may leave it empty.
    "LOG.FLD-journal"};

struct Operation {
  const char* name;
  std::function<void(Program&)> run;  // on the open logbook; the close follows
  // What may be live afterwards, given what was live before: checked
  // against the reopened logbook.
  std::function<void(const std::set<std::string>& before, const std::vector<Contact>& after)> check;
  // Contacts that may come out of an interruption without kept fields.
  std::function<bool(std::int32_t, const QsoRecord&)> mayLack = [](std::int32_t, const QsoRecord&) {
    return false;
  };
};

class SilentNotifier : public Notifier {
 public:
  std::uint16_t Notify(const std::string&, const std::string&, std::uint16_t) override {
    return kNoticeOk;
  }
};

std::vector<Operation> Operations() {
  auto unchanged = [](const std::set<std::string>& before, const std::vector<Contact>& after) {
    EXPECT_EQ(LiveCalls(after), before);
  };
  return {
      {"pack",
       [](Program& p) {
         SilentNotifier notifier;
         RecordedProgress progress;
         PackLogBook(p.log, PackTables{p.bands, p.modes, p.summary, [&p] { return p.Open(); }},
                     notifier, progress);
       },
       [](const std::set<std::string>& before, const std::vector<Contact>& after) {
         EXPECT_EQ(LiveCalls(after), before);
         // Either the old logbook, whole, or the packed one.
         EXPECT_TRUE(after.size() == kContacts || after.size() == before.size()) << after.size();
       }},
      {"merge",
       [](Program& p) {
         SilentNotifier notifier;
         RecordedProgress progress;
         auto source = CheckMergeSource(p.log, "second", notifier);
         ASSERT_TRUE(source.has_value());
         CountryLookupState lookup;
         CheckState checks;
         SummaryContext ctx{p.summary, p.countries, lookup, p.chooser, p.bands, p.lists, checks};
         MergeLogBook(p.log, *source, ctx, {}, notifier, progress);
       },
       [](const std::set<std::string>& before, const std::vector<Contact>& after) {
         // The logbook's own contacts first, unchanged; then a run of the
         // second logbook's contacts in their order.
         ASSERT_GE(after.size(), static_cast<std::size_t>(kContacts));
         std::set<std::string> own;
         for (std::size_t i = 0; i < kContacts; ++i)
           if (!after[i].deleted) own.insert(after[i].call);
         EXPECT_EQ(own, before);
         for (std::size_t i = kContacts; i < after.size(); ++i) {
           const int k = static_cast<int>(i) - kContacts + 1;
           EXPECT_EQ(after[i].call, Call(k % 2 ? "DK" : "QR", k, "ABC"[k % 3]));
         }
       }},
      {"import",
       [](Program& p) {
         const ImportResult r = RunImport(p);
         ASSERT_TRUE(r.complete) << r.failure;
       },
       [](const std::set<std::string>& before, const std::vector<Contact>& after) {
         ASSERT_GE(after.size(), static_cast<std::size_t>(kContacts));
         std::set<std::string> own;
         for (std::size_t i = 0; i < kContacts; ++i)
           if (!after[i].deleted) own.insert(after[i].call);
         EXPECT_EQ(own, before);
         for (std::size_t i = kContacts; i < after.size(); ++i)
           EXPECT_EQ(after[i].call, ImportCall(static_cast<int>(i) - kContacts + 1));
       },
       [](std::int32_t n, const QsoRecord&) { return n > kContacts; }},
      {"rebuild",
       [](Program& p) {
         // Statistics a rebuild corrects and nothing contradicts, on the
         // disk: a country without contacts and a count on the wrong band.
         p.summary.FindOrAddCountryCounts("Gone Land", "AF");
         p.summary.Zones().Cq(14).At(1, 5).worked -= 1;
         p.summary.Zones().Cq(14).At(1, 3).worked += 1;
         (void)WriteSummary(p.summary, SummaryPathsOf(p.log));
         RecordedProgress progress;
         CountryLookupState lookup;
         CheckState checks;
         SummaryContext ctx{p.summary, p.countries, lookup, p.chooser, p.bands, p.lists, checks};
         SummarySaveResult saved;
         RebuildSummary(p.log, SummaryPathsOf(p.log), ctx, progress, saved);
       },
       unchanged},
      {"save",
       [](Program& p) {
         // A new contact, and one moved to another band and confirmed.
         p.SaveNew(ContactForm("DL99ZZ", "7.050", true));
         p.Edit(3, [](EntryForm& f) {
           f.freq = "21.200";
           f.qslReceived = "Y";
         });
       },
       [](const std::set<std::string>& before, const std::vector<Contact>& after) {
         std::set<std::string> live = LiveCalls(after);
         live.erase("DL99ZZ");
         EXPECT_EQ(live, before);
       },
       // Entered by hand: no kept fields.
       [](std::int32_t, const QsoRecord& rec) { return rec.Call == "DL99ZZ"; }},
      {"rename", [](Program& p) { p.Edit(kRenamed, [](EntryForm& f) { f.call = kNewCall; }); },
       [](const std::set<std::string>& before, const std::vector<Contact>& after) {
         std::set<std::string> live = LiveCalls(after);
         if (live.erase(kNewCall)) live.insert(Call("DL", kRenamed, "ABC"[kRenamed % 3]));
         EXPECT_EQ(live, before);
       }},
      {"close", [](Program& p) { p.Edit(4, [](EntryForm& f) { f.recFlags |= kDeletedBit; }); },
       [](const std::set<std::string>& before, const std::vector<Contact>& after) {
         std::set<std::string> live = LiveCalls(after);
         live.insert(after[3].call);
         EXPECT_EQ(live, before);
       }},
  };
}

// The kill points for an operation of `steps` file steps.
std::vector<std::int64_t> KillPoints(std::int64_t steps) {
  const char* env = std::getenv("KELVO_CRASH_KILLS");
  std::int64_t wanted = 25;
  if (env && std::string(env) == "all")
    wanted = steps;
  else if (env)
    wanted = std::max<std::int64_t>(1, std::atol(env));
  std::vector<std::int64_t> points;
  for (std::int64_t i = 0; i < std::min(wanted, steps); ++i)
    points.push_back(1 + i * steps / std::min(wanted, steps));
  return points;
}

class CrashInjectionTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { MakeLogBooks(pristine_.Path()); }

  void Copy(const std::string& to) {
    for (const auto& e : std::filesystem::directory_iterator(pristine_.Path()))
      std::filesystem::copy(e.path(), to + e.path().filename().string());
  }

  // Open, then the operation and the close with the step counter armed.
  static void RunArmed(const std::string& dir, const Operation& op, std::int64_t killAt) {
    Program p(dir);
    if (!p.Open()) return;
    KillAtFileStep(killAt);
    op.run(p);
    p.Close();
  }

  test::TempDir pristine_;
};

TEST_P(CrashInjectionTest, KilledAtAnyFileStepNothingIsLostOrMixedUp) {
  const Operation op = Operations()[static_cast<std::size_t>(GetParam())];
  std::set<std::string> before;
  {
    Program p(pristine_.Path());
    ASSERT_TRUE(p.Open());
    before = LiveCalls(ReadContacts(p.log));
    p.log.CloseLogBook();
  }
  std::int64_t steps = 0;
  {
    test::TempDir scratch;
    Copy(scratch.Path());
    RunArmed(scratch.Path(), op, 0);
    steps = FileStepsTaken();
    KillAtFileStep(0);
  }
  ASSERT_GT(steps, 10) << op.name;
  std::printf("%s: %lld file steps\n", op.name, static_cast<long long>(steps));

  for (std::int64_t killAt : KillPoints(steps)) {
    SCOPED_TRACE(std::string(op.name) + ", killed before file step " + std::to_string(killAt) +
                 " of " + std::to_string(steps));
    test::TempDir dir;
    Copy(dir.Path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RunArmed(dir.Path(), op, killAt);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    Program p(dir.Path());
    ASSERT_TRUE(p.Open());
    const std::vector<Contact> after = ReadContacts(p.log);
    op.check(before, after);
    ExpectOwnKeptFields(p.log, op.mayLack);
    if (std::string(op.name) == "import") {
      // Importing the file again gives every contact its fields.
      const ImportResult again = RunImport(p);
      EXPECT_TRUE(again.complete) << again.failure;
      ExpectOwnKeptFields(p.log, [](std::int32_t, const QsoRecord&) { return false; });
      EXPECT_EQ(p.log.NextRecordNo() - 1, kContacts + kImported);
    }
    // Contacts a merge appended without finishing are told.
    const std::size_t appended = after.size() - std::min<std::size_t>(after.size(), kContacts);
    if (std::string(op.name) == "merge" && appended > 0 && appended < kSecondContacts) {
      EXPECT_TRUE(p.interrupted) << appended << " contacts appended untold";
    }
    EXPECT_EQ(FiguresOf(p.summary), FreshCount(p));
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      EXPECT_TRUE(kAllowedFiles.count(e.path().filename().string())) << e.path().filename();
    // Closed normally now, the statistics are trusted at the next open.
    p.Close();
    ASSERT_TRUE(p.Open());
    EXPECT_EQ(p.recount, RecountReason::None);
    EXPECT_FALSE(p.interrupted);
    p.log.CloseLogBook();
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, CrashInjectionTest,
                         ::testing::Range(0, static_cast<int>(Operations().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(
                               Operations()[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
}  // namespace kelvo

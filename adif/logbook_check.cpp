#include "adif/logbook_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "extras/kept_field_store.h"
#include "logbook/contact_runs.h"
#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "platform/thread_signals.h"
#include "platform/worker_count.h"
#include "summary/summary_counts.h"

namespace kelvo {

using namespace qso_offsets;

namespace {

// An empty file and an absent one both give 0, so callers must look at `exists`. A directory or
// device counts as absent.
std::int64_t SizeOf(const std::string& path, bool& exists) {
  struct stat st;
  exists = stat(ResolveFullPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  return exists ? static_cast<std::int64_t>(st.st_size) : 0;
}

// Only the file name goes to CompanionName, so a dot in a directory name cannot be taken for the
// extension. The parts are joined as they are: `dir` must bring its own trailing slash.
std::string Companion(const std::string& logPath, const char* ext) {
  std::string dir, name;
  SplitPath(logPath, dir, name);
  return dir + CompanionName(name, ext);
}

// Lines of one kind: the first few in full, then a count.
class Kind {
 public:
  Kind(std::vector<std::string>& lines, int limit) : lines_(lines), limit_(limit) {}
  Kind(LogCheckResult& result, int limit) : Kind(result.problems, limit) {}
  ~Kind() {
    if (count_ > limit_)
      lines_.push_back("... and " + std::to_string(count_ - limit_) + " more like it");
  }
  void Add(const std::string& text) {
    if (++count_ <= limit_) lines_.push_back(text);
  }
  // Lines of the kind counted but not listed.
  void Skip(int lines) { count_ += lines; }
  int Count() const { return count_; }

 private:
  std::vector<std::string>& lines_;
  int limit_;
  int count_ = 0;
};

int DaysOfMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The remark records of a logbook read in windows: wider while the
// references asked for come in the order of the file (as an import stores
// them), down to one record while they jump about.
class RemarkWindow {
 public:
  explicit RemarkWindow(const RecordFile& memo) : memo_(memo) {}

  // True when remark `ref` (0 or more) reads and is the record that stands
  // for a lost one (LogBookFile::RemarkLost).
  bool Lost(std::int32_t ref) {
    if (ref < first_ || ref >= first_ + count_) {
      size_ = served_ * 4 < size_ ? std::max<std::int64_t>(1, size_ / 4)
                                  : std::min<std::int64_t>(kMost, size_ * 2);
      buffer_.resize(static_cast<std::size_t>(size_) * kMemoRecordSize);
      first_ = ref;
      served_ = 0;
      count_ = std::max<std::int64_t>(0, memo_.ReadMany(ref, size_, buffer_));
      if (count_ == 0) return false;
    }
    ++served_;
    return IsLostRemarkRecord(
        ConstByteSpan(buffer_.data() + static_cast<std::size_t>(ref - first_) * kMemoRecordSize,
                      kMemoRecordSize));
  }

 private:
  static constexpr std::int64_t kMost = 1024;
  const RecordFile& memo_;
  std::vector<std::uint8_t> buffer_;
  std::int64_t first_ = 0, count_ = 0, size_ = 16, served_ = 0;
};

// The lines the check of a run of contacts gives, remark and field lines
// in the order of the contacts: the first `limit` of each kind, and how
// many there are.
struct ContactLines {
  struct Line {
    bool remark;
    std::string text;
  };
  explicit ContactLines(int limit) : limit(limit) {}
  void Remark(std::string text) { Add(true, std::move(text)); }
  void Field(std::string text) { Add(false, std::move(text)); }

  int limit;
  std::vector<Line> lines;
  int remarks = 0, fields = 0;
  std::int64_t contacts = 0, deleted = 0;
  bool complete = true;  // false: a read failed before the run's end

 private:
  void Add(bool remark, std::string text) {
    if (++(remark ? remarks : fields) <= limit) lines.push_back({remark, std::move(text)});
  }
};

void CheckContact(ConstByteSpan raw, std::int32_t n, std::int64_t memoCount, RemarkWindow& memo,
                  ContactLines& out) {
  auto who = [n] { return "contact " + std::to_string(n); };
  const std::int32_t ref = RawMemoRef(raw);
  if (ref < kNoRemark || ref >= memoCount)
    out.Remark(who() + ": remark reference " + std::to_string(ref) +
               " is out of range (the remark file holds " + std::to_string(memoCount) + ")");
  else if (ref >= 0 && memo.Lost(ref))
    out.Remark(who() + ": remark " + std::to_string(ref) +
               " was lost (the remark file had been cut short)");
  struct Str {
    std::size_t at, width;
    const char* name;
  };
  using W = QsoWidths;
  static constexpr Str kStrings[] = {
      {kCallAt, W::Call, "call"},
      {kModeAt, W::Mode, "mode"},
      {kFreqAt, W::Freq, "frequency"},
      {kNameAt, W::Name, "name"},
      {kQthAt, W::Qth, "QTH"},
      {kStateAt, W::State, "state"},
      {kCountyAt, W::County, "county"},
      {kAwardsAt, W::Awards, "awards"},
      {kCountryAt, W::Country, "country"},
  };
  for (const Str& s : kStrings)
    if (GetU8(raw, s.at) > s.width)
      out.Field(who() + ": the length of its " + s.name + " (" + std::to_string(GetU8(raw, s.at)) +
                ") is longer than the field (" + std::to_string(s.width) + ")");
  const int hour = GetU8(raw, kHourAt), minute = GetU8(raw, kMinuteAt);
  const int month = GetU8(raw, kMonthAt), day = GetU8(raw, kDayAt), year = GetU8(raw, kYearAt);
  if (hour > 24 || minute > 59 || month < 1 || month > 12 || day < 1 || day > 31 || year > 99)
    out.Field(who() + ": date or time out of range (" + std::to_string(month) + "/" +
              std::to_string(day) + "/" + std::to_string(year) + " " + std::to_string(hour) + ":" +
              std::to_string(minute) + ")");
  else if (day > DaysOfMonth(year + (year >= 50 ? 1900 : 2000), month))
    out.Field(who() + ": date " + std::to_string(month) + "/" + std::to_string(day) + "/" +
              std::to_string(year) + " is no day of the calendar (an export leaves it out)");
  else if (hour == 24)
    out.Field(who() + ": time 24:" + (minute < 10 ? "0" : "") + std::to_string(minute) +
              " is no time of ADIF (an export writes 00:" + (minute < 10 ? "0" : "") +
              std::to_string(minute) + " of the next day)");
  if (GetU8(raw, kCqZoneAt) > kCqZones || GetU8(raw, kItuZoneAt) > kItuZones)
    out.Field(who() + ": zone out of range (CQ " + std::to_string(GetU8(raw, kCqZoneAt)) +
              ", ITU " + std::to_string(GetU8(raw, kItuZoneAt)) + ")");
}

// What one thread checks runs of contacts with: contacts first .. last
// into `out`, and the kept fields of their numbers checked against the
// same bytes (when there are kept fields).
class RunChecker {
 public:
  RunChecker(const LogBookFile& log, std::int64_t memoCount, KeptFieldStore* kept)
      : log_(log), memoCount_(memoCount), memo_(log.MemoFile()) {
    if (kept) kept_.emplace(log, *kept);
  }

  void Check(std::int32_t first, std::int32_t last, ContactLines& out) {
    out.complete =
        runs_.ReadRuns(
            log_.LogFile(), first, last,
            [&](std::int32_t from, std::int64_t count, ConstByteSpan bytes) {
              for (std::int64_t i = 0; i < count; ++i) {
                const ConstByteSpan raw =
                    bytes.subspan(static_cast<std::size_t>(i) * kQsoRecordSize, kQsoRecordSize);
                ++out.contacts;
                if ((RawRecFlags(raw) & kDeletedBit) != 0) ++out.deleted;
                CheckContact(raw, from + static_cast<std::int32_t>(i), memoCount_, memo_, out);
              }
              if (kept_) kept_->CheckUpTo(from + count - 1, from, bytes);
            }) &&
        out.complete;
  }
  // The kept fields numbered first .. last (64 bits: see KeptEntryCheck)
  // and the contacts first .. last.
  void Check(std::int32_t first, std::int32_t last, std::int64_t keptFirst, std::int64_t keptLast,
             ContactLines& out, KeptCheckLines& keptOut) {
    if (kept_) kept_->Start(keptFirst, keptLast, keptOut);
    Check(first, last, out);
    if (kept_) kept_->Finish();
  }

 private:
  const LogBookFile& log_;
  std::int64_t memoCount_;
  RemarkWindow memo_;
  ContactRuns runs_;
  std::optional<KeptEntryCheck> kept_;
};

// Every contact's fields and remark reference, and the kept fields, in one
// pass over the contacts in runs over `threads` threads: each run's
// contacts are read once for both. `early` of the threads start at once,
// the calling thread runs `alongside`, and once it is done the others join
// them. The lines go into the result in the order of the contacts, those
// of the contacts first.
void CheckContactsAndKeptFields(const LogBookFile& log, unsigned threads, unsigned early,
                                const std::function<void()>& alongside, int perKind,
                                LogCheckResult& result) {
  constexpr std::int32_t kContactsPerRun = 16384;
  const std::int64_t memoCount = log.MemoFile().IsOpen() ? log.MemoRecordCount() : 0;
  const std::int32_t total = log.LogIsOpen() ? log.NextRecordNo() - 1 : 0;
  const std::int32_t runs =
      std::max<std::int32_t>(1, (total + kContactsPerRun - 1) / kContactsPerRun);
  KeptFieldStore store;
  const bool storeOpened = store.Open(log, KeptFieldStore::Access::Read);
  const bool kept = storeOpened && store.Exists();
  std::vector<ContactLines> lines(static_cast<std::size_t>(runs), ContactLines(perKind));
  std::vector<KeptCheckLines> keptLines(static_cast<std::size_t>(runs), KeptCheckLines(perKind));
  // Run r's contacts; its kept fields the same numbers, the first run's
  // from below the logbook's, the last one's beyond them.
  auto check = [&](RunChecker& checker, std::int32_t r) {
    const std::int32_t first = r * kContactsPerRun + 1;
    const std::int32_t last = std::min(total, first + kContactsPerRun - 1);
    const auto at = static_cast<std::size_t>(r);
    checker.Check(first, last, r == 0 ? INT64_MIN : first, r == runs - 1 ? INT64_MAX : last,
                  lines[at], keptLines[at]);
  };
  const unsigned workers = std::min<unsigned>(threads, static_cast<unsigned>(runs));
  if (workers <= 1) {
    RunChecker checker(log, memoCount, kept ? &store : nullptr);
    for (std::int32_t r = 0; r < runs; ++r) check(checker, r);
    alongside();
  } else {
    // A connection to the kept fields a worker, opened here one after the
    // other: opened by the workers all at once, each took a millisecond or
    // more.
    std::vector<std::unique_ptr<KeptFieldStore>> own;
    for (unsigned t = 0; t < workers && kept; ++t) {
      own.push_back(std::make_unique<KeptFieldStore>());
      if (!own.back()->OpenBeside(store) || !own.back()->Exists()) own.back().reset();
    }
    std::atomic<std::int32_t> next{0};
    std::vector<std::thread> pool;
    auto start = [&](unsigned t) {
      pool.push_back(StartWorkerThread([&, t] {
        RunChecker checker(log, memoCount, kept ? own[t].get() : nullptr);
        for (std::int32_t r; (r = next++) < runs;) check(checker, r);
      }));
    };
    const unsigned first = std::clamp(early, 1u, workers);
    for (unsigned t = 0; t < first; ++t) start(t);
    alongside();
    for (unsigned t = first; t < workers && next < runs; ++t) start(t);
    for (std::thread& w : pool) w.join();
    // A run whose kept fields could not be read (a connection that did not
    // open) is read again here, where the store is, its contacts read from
    // the logbook.
    std::optional<KeptEntryCheck> again;
    for (std::int32_t r = 0; r < runs && kept; ++r) {
      KeptCheckLines& run = keptLines[static_cast<std::size_t>(r)];
      if (run.read) continue;
      if (!again) again.emplace(log, store);
      const std::int32_t first = r * kContactsPerRun + 1;
      again->Start(r == 0 ? INT64_MIN : first,
                   r == runs - 1 ? INT64_MAX : std::min(total, first + kContactsPerRun - 1), run);
      again->Finish();
    }
  }
  {
    Kind remarks(result, perKind), fields(result, perKind);
    for (ContactLines& run : lines) {
      result.contacts += run.contacts;
      result.deleted += run.deleted;
      for (ContactLines::Line& line : run.lines) (line.remark ? remarks : fields).Add(line.text);
      // Lines beyond a run's first few are beyond the first few of all.
      remarks.Skip(run.remarks - std::min(run.remarks, perKind));
      fields.Skip(run.fields - std::min(run.fields, perKind));
      if (!run.complete) break;
    }
  }
  if (!storeOpened) {
    result.problems.push_back(store.Failure());
    return;
  }
  if (!kept) return;
  JoinKeptCheckLines(keptLines, perKind, result.problems);
  NoteUnsettledPack(store, result.notes);
}

// How many of `threads` the count takes beside the pass: about its share
// of their work, rounded up (a count that ends early leaves its threads to
// the pass, a pass that ends early leaves them idle). Measured at a
// million contacts, per byte the count costs about 3.5 times the check of
// the contacts, and the check of the kept fields (per byte of their store)
// about as much as the count.
unsigned CountingThreads(const LogBookFile& log, unsigned threads) {
  if (threads <= 1) return 1;
  bool there = false;
  const auto contacts = static_cast<double>(log.NextRecordNo() - 1) * kQsoRecordSize;
  const auto kept = static_cast<double>(SizeOf(KeptFieldStorePath(log.LogPath()), there));
  const double count = 7 * contacts, pass = 2 * contacts + 7 * kept;
  const double share = count + pass > 0 ? count / (count + pass) : 0.5;
  return std::clamp(static_cast<unsigned>(std::ceil(threads * share)), 1u, threads - 1);
}

// Where a count pair sits: the names of its mode and band.
struct Places {
  const NameLists& lists;
  std::string Of(int mode, int band) const { return lists.Mode(mode) + " on " + lists.Band(band); }
};

// True when the files hold `stored` for `fresh` because their field can
// hold no more (a sum of nodes of one name may pass the largest value).
bool Saturated(std::int32_t stored, std::int32_t fresh) {
  // A stored figure below the cap is never excused, and neither is one at the cap when the
  // contacts give fewer.
  return stored >= kMaxStoredCount && fresh > stored;
}

// Where the comparison of the files with the contacts goes: differences
// (problems, or notes while they are expected) and figures the files
// cannot hold (notes).
struct Comparison {
  const Places& places;
  std::string label;  // "statistics" or "stale statistics"
  Kind& differences;
  Kind& saturated;
};

void CompareTables(const CountTable& stored, const CountTable& fresh, const std::string& what,
                   Comparison& out) {
  for (int m = 1; m <= kSummaryModes; ++m)
    for (int b = 1; b <= kSummaryBands; ++b) {
      const CountPair& s = stored.At(m, b);
      const CountPair& f = fresh.At(m, b);
      if (s == f) continue;
      const std::string where = out.label + ": " + what + ", " + out.places.Of(m, b) + ": ";
      const bool worked = s.worked == f.worked || Saturated(s.worked, f.worked);
      const bool confirmed = s.confirmed == f.confirmed || Saturated(s.confirmed, f.confirmed);
      if (worked && confirmed) {
        out.saturated.Add(
            where + "the contacts give " + std::to_string(f.worked) + " worked " +
            std::to_string(f.confirmed) + " confirmed, beyond the " +
            std::to_string(kMaxStoredCount) +
            " the files can hold, and the full figures beside them are missing (counted "
            "afresh when the logbook opens)");
        continue;
      }
      out.differences.Add(where + "the files say " + std::to_string(s.worked) + " worked " +
                          std::to_string(s.confirmed) + " confirmed, the contacts give " +
                          std::to_string(f.worked) + " and " + std::to_string(f.confirmed));
    }
}

// Why the files are not what the contacts give, when their stamp or a
// marker tells it; empty when nothing does.
std::string WhyTheFilesDiffer(const StoredStatistics& stored) {
  // Tested before the stamp: while another program holds the logbook, files that lag behind are
  // expected, whatever `trust` says.
  if (stored.openElsewhere)
    return "the logbook is open for writing in another program (kelvo or kelvo-log), which "
           "saves its statistics files when it closes it";
  // The reasons without a text are listed instead of left to a default, so that a compiler can
  // warn when a new RecountReason is not handled here.
  switch (stored.trust) {
    case RecountReason::NotClosed:
      return "the statistics files are stale: the logbook was not closed with them saved (the "
             "program was stopped, or a file could not be written); kelvo counts them again "
             "when it opens the logbook, and kelvo-log rebuild writes them anew";
    case RecountReason::FilesChanged:
      return "the statistics files or the logbook were changed after the statistics were saved "
             "with it (their stamp no longer matches)";
    case RecountReason::Missing:
      return "a statistics file is missing";
    case RecountReason::Interrupted:  // the marker is told with the files
    case RecountReason::Contradicted:
    case RecountReason::Untrue:
    case RecountReason::None:
      break;
  }
  return {};
}

// Relies on a default CountTable holding zeros throughout.
bool AllZero(const CountTable& t) { return t == CountTable(); }

// The counters of each country name, nodes of one name added together.
std::map<std::string, CountTable> ByName(const LogSummary& summary) {
  // Adding by name makes the comparison independent of how the contacts are spread over nodes: 3
  // in one node of the files equals 2 and 1 in two nodes of the fresh count. The map also puts the
  // report in name order.
  std::map<std::string, CountTable> out;
  for (const CountryCounts& c : summary.Countries()) {
    CountTable& t = out[c.name];
    for (int m = 1; m <= kSummaryModes; ++m)
      for (int b = 1; b <= kSummaryBands; ++b) {
        Bump(t.At(m, b).worked, c.counts.At(m, b).worked);
        Bump(t.At(m, b).confirmed, c.counts.At(m, b).confirmed);
      }
  }
  return out;
}

}  // namespace

// Each test stands alone, so one damaged file does not hide the others; only a missing logbook
// ends the check early.
void CheckLogBookFiles(const std::string& logPath, LogCheckResult& result) {
  auto& problems = result.problems;
  bool exists = false;
  const std::int64_t size = SizeOf(logPath, exists);
  if (!exists) {
    problems.push_back("no logbook file " + logPath);
    return;
  }
  // The header is itself a whole number of records, so the remainder of the full file size below
  // is also the remainder of the contacts after it.
  const std::int64_t header = static_cast<std::int64_t>(kHeaderRecords * kQsoRecordSize);
  if (size < header) {
    problems.push_back("the logbook file is cut short inside its header: " + std::to_string(size) +
                       " bytes of " + std::to_string(header));
  } else if (size % static_cast<std::int64_t>(kQsoRecordSize) != 0) {
    problems.push_back("the logbook file ends inside a record: " +
                       std::to_string(size % static_cast<std::int64_t>(kQsoRecordSize)) +
                       " bytes after its last whole contact");
  }
  RecordFile file;
  QsoBytes first{};
  if (file.Open(logPath, kQsoRecordSize, RecordFile::Mode::ReadOnly) && file.Read(0, first) &&
      !HasLogBookVersion(first))
    problems.push_back("the header carries no Kelvo 3.0 version stamp");
  // This local type hides the function of the same name, hence the kelvo:: in the calls below.
  struct Companion {
    const char* ext;
    std::int64_t unit;
    const char* what;
  };
  for (const Companion& c :
       {Companion{"MEM", static_cast<std::int64_t>(kMemoRecordSize), "remark file"},
        Companion{"CSU", static_cast<std::int64_t>(kCountryCountsSize),
                  "country statistics file"}}) {
    bool there = false;
    // An absent companion is passed over here; for statistics files, the loaded `trust` tells of
    // it later.
    const std::int64_t bytes = SizeOf(kelvo::Companion(logPath, c.ext), there);
    if (there && bytes % c.unit != 0)
      problems.push_back(std::string("the ") + c.what + " ends inside a record: " +
                         std::to_string(bytes % c.unit) + " bytes after its last whole one");
  }
  bool zonesThere = false;
  // Unlike the two files above, this one is a single block of fixed size, so its size is compared
  // outright instead of by remainder.
  const std::int64_t zones = SizeOf(kelvo::Companion(logPath, "ZSU"), zonesThere);
  if (zonesThere && zones != static_cast<std::int64_t>(kZoneCountsSize))
    problems.push_back("the zone statistics file holds " + std::to_string(zones) + " bytes, not " +
                       std::to_string(kZoneCountsSize));
  if (auto what = InterruptedLogOperation(logPath)) problems.push_back(*what);
}

void CheckLogBookContents(const LogBookFile& log, const StoredStatistics& stored,
                          SummaryContext& fresh, SummaryProgress& progress, LogCheckResult& result,
                          int perKind) {
  // The count goes beside the pass over the contacts: on a thread and
  // workers of its own, started first, while the others check; once it is
  // done, all of them check (one thread: the pass, then the count).
  const unsigned threads = WorkerCount();
  CountingPlan plan;
  plan.threads = CountingThreads(log, threads);
  if (threads <= 1) {
    CheckContactsAndKeptFields(
        log, 1, 1, [] {}, perKind, result);
    CountLogBook(log, fresh, progress, plan);
  } else {
    std::thread counter = StartWorkerThread([&] { CountLogBook(log, fresh, progress, plan); });
    CheckContactsAndKeptFields(
        log, threads, threads - plan.threads, [&] { counter.join(); }, perKind, result);
  }
  const bool stale = stored.openElsewhere || stored.trust == RecountReason::NotClosed ||
                     stored.trust == RecountReason::Interrupted;
  const std::string why = WhyTheFilesDiffer(stored);
  // Differences the program mends by itself while another holds the
  // logbook are no damage.
  std::vector<std::string>& differenceLines = stored.openElsewhere ? result.notes : result.problems;
  const std::size_t whyAt = differenceLines.size();
  int differences = 0;
  {
    Kind counts(differenceLines, perKind), saturated(result.notes, perKind);
    const Places places{fresh.lists};
    Comparison out{places, stale ? "stale statistics" : "statistics", counts, saturated};
    const LogSummary& files = stored.summary;
    for (int z = 1; z <= kCqZones; ++z)
      CompareTables(files.Zones().Cq(z), fresh.summary.Zones().Cq(z),
                    "CQ zone " + std::to_string(z), out);
    for (int z = 1; z <= kItuZones; ++z)
      CompareTables(files.Zones().Itu(z), fresh.summary.Zones().Itu(z),
                    "ITU zone " + std::to_string(z), out);
    const auto storedByName = ByName(files);
    const auto freshByName = ByName(fresh.summary);
    for (const auto& [name, table] : freshByName) {
      auto it = storedByName.find(name);
      if (it == storedByName.end()) {
        // A rebuild makes a node for a country of contacts it counts
        // nowhere (a frequency on no band row); the files need none.
        if (!AllZero(table))
          counts.Add(out.label + ": the files have no counts of " + name +
                     ", which its contacts have");
        continue;
      }
      CompareTables(it->second, table, name, out);
    }
    for (const auto& [name, table] : storedByName)
      if (!freshByName.count(name) && !AllZero(table))
        counts.Add(out.label + ": the files count contacts of " + name +
                   ", which no live contact has");
    differences = counts.Count();
  }
  // The reason goes before the differences it explains; with none, it is
  // only a note.
  if (why.empty()) return;
  if (differences > 0)
    differenceLines.insert(differenceLines.begin() + static_cast<std::ptrdiff_t>(whyAt), why);
  else
    result.notes.insert(result.notes.begin(), why + "; they agree with the contacts all the same");
}

}  // namespace kelvo

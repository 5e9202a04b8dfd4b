#include "adif/logbook_check.h"

#include <sys/stat.h>

#include <map>

#include "extras/kept_field_store.h"
#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "summary/summary_counts.h"

namespace kelvo {

using namespace qso_offsets;

namespace {

std::int64_t SizeOf(const std::string& path, bool& exists) {
  struct stat st;
  exists = stat(ResolveFullPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  return exists ? static_cast<std::int64_t>(st.st_size) : 0;
}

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

void CheckContact(const LogBookFile& log, ConstByteSpan raw, std::int32_t n, std::int64_t memoCount,
                  Kind& remarks, Kind& fields) {
  const std::string who = "contact " + std::to_string(n);
  const std::int32_t ref = RawMemoRef(raw);
  if (ref < kNoRemark || ref >= memoCount)
    remarks.Add(who + ": remark reference " + std::to_string(ref) +
                " is out of range (the remark file holds " + std::to_string(memoCount) + ")");
  else if (log.RemarkLost(ref))
    remarks.Add(who + ": remark " + std::to_string(ref) +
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
      fields.Add(who + ": the length of its " + s.name + " (" + std::to_string(GetU8(raw, s.at)) +
                 ") is longer than the field (" + std::to_string(s.width) + ")");
  const int hour = GetU8(raw, kHourAt), minute = GetU8(raw, kMinuteAt);
  const int month = GetU8(raw, kMonthAt), day = GetU8(raw, kDayAt), year = GetU8(raw, kYearAt);
  if (hour > 24 || minute > 59 || month < 1 || month > 12 || day < 1 || day > 31 || year > 99)
    fields.Add(who + ": date or time out of range (" + std::to_string(month) + "/" +
               std::to_string(day) + "/" + std::to_string(year) + " " + std::to_string(hour) + ":" +
               std::to_string(minute) + ")");
  else if (day > DaysOfMonth(year + (year >= 50 ? 1900 : 2000), month))
    fields.Add(who + ": date " + std::to_string(month) + "/" + std::to_string(day) + "/" +
               std::to_string(year) + " is no day of the calendar (an export leaves it out)");
  else if (hour == 24)
    fields.Add(who + ": time 24:" + (minute < 10 ? "0" : "") + std::to_string(minute) +
               " is no time of ADIF (an export writes 00:" + (minute < 10 ? "0" : "") +
               std::to_string(minute) + " of the next day)");
  if (GetU8(raw, kCqZoneAt) > kCqZones || GetU8(raw, kItuZoneAt) > kItuZones)
    fields.Add(who + ": zone out of range (CQ " + std::to_string(GetU8(raw, kCqZoneAt)) + ", ITU " +
               std::to_string(GetU8(raw, kItuZoneAt)) + ")");
}

// Where a count pair sits: the names of its mode and band.
struct Places {
  const NameLists& lists;
  std::string Of(int mode, int band) const { return lists.Mode(mode) + " on " + lists.Band(band); }
};

// True when the files hold `stored` for `fresh` because their field can
// hold no more (a sum of nodes of one name may pass the largest value).
bool Saturated(std::int32_t stored, std::int32_t fresh) {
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
  if (stored.openElsewhere)
    return "the logbook is open for writing in another program (kelvo or kelvo-log), which "
           "saves its statistics files when it closes it";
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

bool AllZero(const CountTable& t) { return t == CountTable(); }

// The counters of each country name, nodes of one name added together.
std::map<std::string, CountTable> ByName(const LogSummary& summary) {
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

void CheckLogBookFiles(const std::string& logPath, LogCheckResult& result) {
  auto& problems = result.problems;
  bool exists = false;
  const std::int64_t size = SizeOf(logPath, exists);
  if (!exists) {
    problems.push_back("no logbook file " + logPath);
    return;
  }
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
    const std::int64_t bytes = SizeOf(kelvo::Companion(logPath, c.ext), there);
    if (there && bytes % c.unit != 0)
      problems.push_back(std::string("the ") + c.what + " ends inside a record: " +
                         std::to_string(bytes % c.unit) + " bytes after its last whole one");
  }
  bool zonesThere = false;
  const std::int64_t zones = SizeOf(kelvo::Companion(logPath, "ZSU"), zonesThere);
  if (zonesThere && zones != static_cast<std::int64_t>(kZoneCountsSize))
    problems.push_back("the zone statistics file holds " + std::to_string(zones) + " bytes, not " +
                       std::to_string(kZoneCountsSize));
  if (auto what = InterruptedLogOperation(logPath)) problems.push_back(*what);
}

void CheckLogBookContents(const LogBookFile& log, const StoredStatistics& stored,
                          SummaryContext& fresh, SummaryProgress& progress, LogCheckResult& result,
                          int perKind) {
  {
    Kind remarks(result, perKind), fields(result, perKind);
    const std::int64_t memoCount = log.MemoFile().IsOpen() ? log.MemoRecordCount() : 0;
    QsoScanner scan = log.Scan(1);
    while (scan.Next()) {
      ++result.contacts;
      if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) ++result.deleted;
      CheckContact(log, scan.Raw(), scan.Number(), memoCount, remarks, fields);
    }
  }
  CheckKeptFields(log, result.problems, result.notes, perKind);
  CountLogBook(log, fresh, progress);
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

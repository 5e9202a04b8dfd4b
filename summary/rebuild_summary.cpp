#include "summary/rebuild_summary.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "logbook/qso_record.h"

namespace kelvo {

using namespace qso_offsets;

namespace {

// ShortStr[width] at `off`, viewed in place; a length byte beyond the width
// reads as the whole field.
std::string_view ViewShortStr(ConstByteSpan rec, std::size_t off, std::size_t width) {
  const std::size_t len = std::min<std::size_t>(GetU8(rec, off), width);
  return std::string_view(reinterpret_cast<const char*>(rec.data() + off + 1), len);
}

// Up to three stored numbers as the contact's form shows them: each in
// decimal with at least two digits, the whole cut to the form's width.
class NumberText {
 public:
  void Set(std::initializer_list<std::uint8_t> values, std::size_t width) {
    len_ = 0;
    for (std::uint8_t v : values) {
      if (v >= 100) chars_[len_++] = static_cast<char>('0' + v / 100);
      chars_[len_++] = static_cast<char>('0' + v / 10 % 10);
      chars_[len_++] = static_cast<char>('0' + v % 10);
    }
    len_ = std::min(len_, width);
  }
  std::string_view View() const { return std::string_view(chars_, len_); }

 private:
  char chars_[9] = {};
  std::size_t len_ = 0;
};

// A stored country name with the two stored zone numbers.
struct CountryKeyView {
  std::string_view name;
  std::uint8_t cqZone = 0;
  std::uint8_t ituZone = 0;
};
struct CountryKey {
  std::string name;
  std::uint8_t cqZone = 0;
  std::uint8_t ituZone = 0;
  explicit CountryKey(const CountryKeyView& v)
      : name(v.name), cqZone(v.cqZone), ituZone(v.ituZone) {}
  CountryKeyView View() const { return {name, cqZone, ituZone}; }
};
struct CountryKeyHash {
  using is_transparent = void;
  std::size_t operator()(const CountryKeyView& k) const {
    return std::hash<std::string_view>{}(k.name) ^ (static_cast<std::size_t>(k.cqZone) << 20) ^
           (static_cast<std::size_t>(k.ituZone) << 28);
  }
  std::size_t operator()(const CountryKey& k) const { return (*this)(k.View()); }
};
struct CountryKeyEqual {
  using is_transparent = void;
  static bool Same(const CountryKeyView& a, const CountryKeyView& b) {
    return a.cqZone == b.cqZone && a.ituZone == b.ituZone && a.name == b.name;
  }
  bool operator()(const CountryKey& a, const CountryKey& b) const {
    return Same(a.View(), b.View());
  }
  bool operator()(const CountryKeyView& a, const CountryKey& b) const { return Same(a, b.View()); }
  bool operator()(const CountryKey& a, const CountryKeyView& b) const { return Same(a.View(), b); }
};

// The fields of one stored contact that counting reads, as its form shows
// them (same widths and digits as RecordToForm), viewed in the scanner's
// buffer: valid until the scanner moves on.
struct CountingFields {
  std::string_view call, mode, freq;
  NumberText date, time;
  CountryKeyView key;
  bool confirmed = false;

  void Read(ConstByteSpan rec) {
    using W = EntryFormWidths;
    call = ViewShortStr(rec, kCallAt, QsoWidths::Call);
    mode = ViewShortStr(rec, kModeAt, QsoWidths::Mode);
    freq = ViewShortStr(rec, kFreqAt, QsoWidths::Freq);
    time.Set({GetU8(rec, kHourAt), GetU8(rec, kMinuteAt)}, W::Time);
    date.Set({GetU8(rec, kMonthAt), GetU8(rec, kDayAt), GetU8(rec, kYearAt)}, W::Date);
    confirmed = (GetU8(rec, kQslFlagsAt) & kQslReceivedBit) != 0;
    key.name = ViewShortStr(rec, kCountryAt, QsoWidths::Country);
    key.cqZone = GetU8(rec, kCqZoneAt);
    key.ituZone = GetU8(rec, kItuZoneAt);
  }
};

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A country list entry found by a stored name and zone pair, with what
// counting derives from it.
struct KnownCountry {
  CountryEntry entry;
  long cqZone = 0;
  long ituZone = 0;
  std::size_t node = LogSummary::kNone;  // its statistics node, once made
};

// The country lookup of the rebuild, with its own candidates. For each
// stored name and zone pair it remembers the list entry found: the list only
// grows during a run, so the first entry with that name and zones stays the
// first. Pairs that found nothing are not remembered (the operator may add
// their country meanwhile) and take the full lookup every time.
//
// A hit changes the lookup state exactly as LookupByName would (current
// country, found flag, last key), but that state is written only when
// something reads it: before a full lookup and when the rebuild ends.
class RebuildLookup {
 public:
  explicit RebuildLookup(SummaryContext& ctx) : ctx_(ctx) {}

  // The remembered entry the contact's country resolves to, or nullptr when
  // it took the full lookup (its result is then in ctx.lookup.current).
  KnownCountry* Lookup(const CountingFields& f) {
    auto known = hits_.find(f.key);
    if (known == hits_.end()) {
      NumberText cq, itu;
      cq.Set({f.key.cqZone}, EntryFormWidths::Zone);
      itu.Set({f.key.ituZone}, EntryFormWidths::Zone);
      const std::size_t hit = ctx_.countries.FindByNameAndZones(f.key.name, cq.View(), itu.View());
      if (hit == CountryList::npos) {
        Flush();
        LookupByName(ctx_.countries, f.call, f.key.name, cq.View(), itu.View(), ctx_.lookup,
                     candidates_, ctx_.chooser);
        return nullptr;
      }
      KnownCountry k;
      k.entry = ctx_.countries.Entry(hit);
      k.cqZone = NumericValue(k.entry.cqZone);
      k.ituZone = NumericValue(k.entry.ituZone);
      known = hits_.emplace(CountryKey(f.key), std::move(k)).first;
    }
    pending_ = &known->second;
    pendingCall_.assign(f.call.substr(0, kLastKeyWidth));
    return pending_;
  }

  // Writes the state of the last hit into the lookup state.
  void Flush() {
    if (pending_ == nullptr) return;
    CopyCountryFields(pending_->entry, ctx_.lookup.current);
    ctx_.lookup.found = true;
    ctx_.lookup.lastKey = pendingCall_;
    pending_ = nullptr;
  }

 private:
  SummaryContext& ctx_;
  CountryCandidates candidates_;  // the rebuild's own, never shown
  // Node-based: entries keep their addresses.
  std::unordered_map<CountryKey, KnownCountry, CountryKeyHash, CountryKeyEqual> hits_;
  KnownCountry* pending_ = nullptr;
  std::string pendingCall_;
};

// CheckAllFields, with the band of each distinct frequency text worked out
// once (it depends on the text and the band table alone).
class RebuildChecks {
 public:
  explicit RebuildChecks(SummaryContext& ctx) : ctx_(ctx) {}

  void Check(const CountingFields& f) {
    CheckState& state = ctx_.checks;
    CheckCall(f.call, state);
    CheckMode(f.mode, ctx_.lists, state);
    auto known = bands_.find(f.freq);
    if (known == bands_.end()) {
      CheckState scratch;
      CheckFreq(f.freq, ctx_.bands, scratch);
      known = bands_.emplace(std::string(f.freq), scratch.CurrentBand).first;
    }
    state.CurrentBand = known->second;
    state.FreqValid = state.CurrentBand != kNoBand;
    CheckDate(f.date.View(), state);
    CheckTime(f.time.View(), state);
  }

 private:
  SummaryContext& ctx_;
  std::unordered_map<std::string, std::uint8_t, KeyHash, std::equal_to<>> bands_;
};

// FindOrAddCountryCounts of the current country, then AddContactCounts
// (whose copy into the form has no reader here: the form is not stored).
void CountOne(SummaryContext& ctx, KnownCountry* known, bool confirmed) {
  LogSummary& summary = ctx.summary;
  long cq, itu;
  if (known != nullptr) {
    if (known->node == LogSummary::kNone) {
      known->node = summary.FindOrAddCountryNode(known->entry.name, known->entry.continent);
    }
    summary.SelectCountryNode(known->node);
    cq = known->cqZone;
    itu = known->ituZone;
  } else {
    const CountryEntry& current = ctx.lookup.current;
    summary.FindOrAddCountryCounts(current.name, current.continent);
    cq = NumericValue(current.cqZone);
    itu = NumericValue(current.ituZone);
  }
  const CheckState& checks = ctx.checks;
  if (!checks.CallValid || !checks.ModeValid || !checks.FreqValid) return;
  CountContact(summary, summary.CurrentCountryCounts(), cq, itu, checks.CurrentMode,
               checks.CurrentBand, confirmed, +1);
}

}  // namespace

namespace {
// How often the rebuild asks whether to stop: seldom enough to cost
// nothing, often enough to stop at once.
constexpr std::int32_t kContactsPerStopCheck = 256;
}  // namespace

bool CountLogBook(const LogBookFile& log, SummaryContext& ctx, SummaryProgress& progress) {
  ctx.summary.Clear();
  const std::int32_t total = log.NextRecordNo() - 1;
  progress.SetProgressTotal(total);
  progress.SetProgressValue(1);

  RebuildLookup lookup(ctx);
  RebuildChecks checks(ctx);
  CountingFields fields;
  QsoScanner scan = log.Scan(1);
  bool stopped = false;
  while (!stopped && scan.Next()) {
    progress.SetProgressValue(scan.Number());
    if (scan.Number() % kContactsPerStopCheck == 1 && progress.StopRequested()) stopped = true;
    if (stopped || (RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
    fields.Read(scan.Raw());
    KnownCountry* known = lookup.Lookup(fields);
    checks.Check(fields);
    CountOne(ctx, known, fields.confirmed);
  }
  lookup.Flush();
  return !stopped;
}

RebuildResult RebuildSummary(const LogBookFile& log, const SummaryPaths& paths, SummaryContext& ctx,
                             SummaryProgress& progress, SummarySaveResult& saved) {
  LogSummary fresh;
  SummaryContext counting{fresh,     ctx.countries, ctx.lookup, ctx.chooser,
                          ctx.bands, ctx.lists,     ctx.checks};
  if (!CountLogBook(log, counting, progress)) return RebuildResult::Stopped;
  ctx.summary = std::move(fresh);
  saved = WriteSummary(ctx.summary, paths);
  return saved.saved ? RebuildResult::Rebuilt : RebuildResult::NotSaved;
}

}  // namespace kelvo

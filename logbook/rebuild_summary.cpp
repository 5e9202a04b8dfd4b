#include "logbook/rebuild_summary.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "platform/files.h"

namespace kelvo {

namespace {

// Where the fields the rebuild reads sit in a stored contact.
enum : std::size_t {
  kCallAt = 0,
  kModeAt = 14,
  kFreqAt = 19,
  kHourAt = 38,
  kMinuteAt = 39,
  kMonthAt = 40,
  kDayAt = 41,
  kYearAt = 42,
  kQslFlagsAt = 63,
  kCountryAt = 96,
  kCqZoneAt = 118,
  kItuZoneAt = 119,
};

// ShortStr[width] at `off` into a reused string (no allocation once it has
// grown); a length byte beyond the width reads as the whole field.
void AssignShortStr(ConstByteSpan rec, std::size_t off, std::size_t width, std::string& out) {
  const std::size_t len = std::min<std::size_t>(GetU8(rec, off), width);
  out.assign(reinterpret_cast<const char*>(rec.data() + off + 1), len);
}

// Appends v as the contact's form shows a stored number: decimal, at least
// two digits.
void AppendTwoDigits(std::string& to, unsigned v) {
  if (v >= 100) to += static_cast<char>('0' + v / 100);
  to += static_cast<char>('0' + v / 10 % 10);
  to += static_cast<char>('0' + v % 10);
}

void AssignNumberText(std::string& out, std::initializer_list<std::uint8_t> values,
                      std::size_t width) {
  out.clear();
  for (std::uint8_t v : values) AppendTwoDigits(out, v);
  if (out.size() > width) out.resize(width);
}

// The texts of a stored contact that counting reads, as its form shows
// them (same widths and digits as RecordToForm).
struct CountingFields {
  std::string call, mode, freq, date, time, country, cqZone, ituZone;
  bool confirmed = false;

  void Read(ConstByteSpan rec) {
    using W = EntryFormWidths;
    AssignShortStr(rec, kCallAt, QsoWidths::Call, call);
    AssignShortStr(rec, kModeAt, QsoWidths::Mode, mode);
    AssignShortStr(rec, kFreqAt, QsoWidths::Freq, freq);
    AssignShortStr(rec, kCountryAt, QsoWidths::Country, country);
    AssignNumberText(time, {GetU8(rec, kHourAt), GetU8(rec, kMinuteAt)}, W::Time);
    AssignNumberText(date, {GetU8(rec, kMonthAt), GetU8(rec, kDayAt), GetU8(rec, kYearAt)},
                     W::Date);
    AssignNumberText(cqZone, {GetU8(rec, kCqZoneAt)}, W::Zone);
    AssignNumberText(ituZone, {GetU8(rec, kItuZoneAt)}, W::Zone);
    confirmed = (GetU8(rec, kQslFlagsAt) & kQslReceivedBit) != 0;
  }
};

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename Value>
using KeyMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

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
    key_.assign(f.country);
    key_ += '\x01';
    key_ += f.cqZone;
    key_ += '\x01';
    key_ += f.ituZone;
    auto known = hits_.find(key_);
    if (known == hits_.end()) {
      const std::size_t hit = ctx_.countries.FindByNameAndZones(f.country, f.cqZone, f.ituZone);
      if (hit == CountryList::npos) {
        Flush();
        LookupByName(ctx_.countries, f.call, f.country, f.cqZone, f.ituZone, ctx_.lookup,
                     candidates_, ctx_.chooser);
        return nullptr;
      }
      KnownCountry k;
      k.entry = ctx_.countries.Entry(hit);
      k.cqZone = NumericValue(k.entry.cqZone);
      k.ituZone = NumericValue(k.entry.ituZone);
      known = hits_.emplace(key_, std::move(k)).first;
    }
    pending_ = &known->second;
    pendingCall_.assign(f.call, 0, kLastKeyWidth);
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
  KeyMap<KnownCountry> hits_;     // node-based: entries keep their addresses
  KnownCountry* pending_ = nullptr;
  std::string pendingCall_;
  std::string key_;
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
      known = bands_.emplace(f.freq, scratch.CurrentBand).first;
    }
    state.CurrentBand = known->second;
    state.FreqValid = state.CurrentBand != kNoBand;
    CheckDate(f.date, state);
    CheckTime(f.time, state);
  }

 private:
  SummaryContext& ctx_;
  KeyMap<std::uint8_t> bands_;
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

void RebuildSummary(const LogBookFile& log, const SummaryPaths& paths, SummaryContext& ctx,
                    SummaryProgress& progress) {
  SaveSummary(ctx.summary, paths);  // also leaves ctx.summary empty
  const std::int32_t total = log.NextRecordNo() - 1;
  progress.SetProgressTotal(total);
  progress.SetProgressValue(1);

  RebuildLookup lookup(ctx);
  RebuildChecks checks(ctx);
  CountingFields fields;
  QsoScanner scan = log.Scan(1);
  while (scan.Next()) {
    progress.SetProgressValue(scan.Number());
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
    fields.Read(scan.Raw());
    KnownCountry* known = lookup.Lookup(fields);
    checks.Check(fields);
    CountOne(ctx, known, fields.confirmed);
  }
  lookup.Flush();
  if (FileExists(paths.countries)) RemoveFile(paths.countries);
}

}  // namespace kelvo

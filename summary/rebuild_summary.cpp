#include "summary/rebuild_summary.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "logbook/contact_runs.h"
#include "logbook/header_records.h"
#include "logbook/qso_record.h"
#include "platform/thread_signals.h"
#include "platform/worker_count.h"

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
  std::uint8_t month = 0, day = 0, year = 0, hour = 0, minute = 0;
  CountryKeyView key;
  bool confirmed = false;

  void Read(ConstByteSpan rec) {
    call = ViewShortStr(rec, kCallAt, QsoWidths::Call);
    mode = ViewShortStr(rec, kModeAt, QsoWidths::Mode);
    freq = ViewShortStr(rec, kFreqAt, QsoWidths::Freq);
    hour = GetU8(rec, kHourAt);
    minute = GetU8(rec, kMinuteAt);
    month = GetU8(rec, kMonthAt);
    day = GetU8(rec, kDayAt);
    year = GetU8(rec, kYearAt);
    confirmed = (GetU8(rec, kQslFlagsAt) & kQslReceivedBit) != 0;
    key.name = ViewShortStr(rec, kCountryAt, QsoWidths::Country);
    key.cqZone = GetU8(rec, kCqZoneAt);
    key.ituZone = GetU8(rec, kItuZoneAt);
  }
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

  // The remembered entry of a pair that `snapshot` (a copy of the list
  // made before the count) holds at `listIndex`: the list only grows, so
  // the present list finds the same first entry.
  KnownCountry& Known(const CountryKeyView& key, const CountryList& snapshot,
                      std::size_t listIndex) {
    auto known = hits_.find(key);
    if (known != hits_.end()) return known->second;
    NumberText cq, itu;
    cq.Set({key.cqZone}, EntryFormWidths::Zone);
    itu.Set({key.ituZone}, EntryFormWidths::Zone);
    const std::size_t hit = ctx_.countries.FindByNameAndZones(key.name, cq.View(), itu.View());
    KnownCountry k;
    k.entry = hit != CountryList::npos ? ctx_.countries.Entry(hit) : snapshot.Entry(listIndex);
    k.cqZone = NumericValue(k.entry.cqZone);
    k.ituZone = NumericValue(k.entry.ituZone);
    return hits_.emplace(CountryKey(key), std::move(k)).first->second;
  }

  // A hit of a contact counted elsewhere, as Lookup of it would leave it.
  void SetPending(KnownCountry& known, std::string_view call) {
    pending_ = &known;
    pendingCall_.assign(call);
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

// A stored text of at most 7 characters (ShortStr[width] at `off`, with
// at least 8 bytes from `off` in the record) packed with its length into
// one key that is never 0: the length plus one in the lowest byte, the
// characters above it, zeros past the length.
std::uint64_t PackedField(ConstByteSpan rec, std::size_t off, std::size_t width) {
  static_assert(std::endian::native == std::endian::little, "the key is read as one word");
  const std::size_t length = std::min<std::size_t>(GetU8(rec, off), width);
  std::uint64_t stored;
  std::memcpy(&stored, rec.data() + off, sizeof stored);
  const std::uint64_t characters = ((std::uint64_t{1} << (8 * length)) - 1) << 8;
  return (stored & characters) | (length + 1);
}

// Answers of a check of short texts met lately, in a table of fixed size.
template <int kSlotBits>
class TextCache {
 public:
  // The answer for the text packed as `key` (PackedField), worked out by
  // `compute` when the table lacks it.
  template <typename Compute>
  std::uint8_t Answer(std::uint64_t key, Compute compute) {
    Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    if (slot.key != key) {
      slot.key = key;
      slot.answer = compute();
    }
    return slot.answer;
  }

 private:
  struct Slot {
    std::uint64_t key = 0;  // 0: empty
    std::uint8_t answer = 0;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << kSlotBits);
};

// The answer of a check of two stored numbers, worked out once for each.
class PairAnswers {
 public:
  template <typename Compute>
  bool Answer(std::uint8_t a, std::uint8_t b, Compute compute) {
    std::int8_t& known = answers_[static_cast<std::size_t>(a) << 8 | b];
    if (known < 0) known = compute() ? 1 : 0;
    return known != 0;
  }

 private:
  std::vector<std::int8_t> answers_ = std::vector<std::int8_t>(std::size_t{1} << 16, -1);
};

// CheckAllFields of a stored contact, the band found without strings
// (BandMatcher) and each other check's answer for a text (or stored
// numbers) met before taken from a cache: each depends on the text and the
// mode table alone. The date and time texts are
// those of the contact's form (RecordToForm), whose first four characters
// (all the checks read) come from month and day, hour and minute.
class RebuildChecks {
 public:
  RebuildChecks(const BandTable& bands, const NameLists& lists) : bands_(bands), lists(lists) {}

  // The checks of the stored contact `rec`.
  void Check(ConstByteSpan rec, CheckState& state) {
    static_assert(QsoWidths::Freq == BandMatcher::kShortText && QsoWidths::Mode <= 7);
    static_assert(kModeAt + 8 <= kQsoRecordSize && kFreqAt + 8 <= kQsoRecordSize);
    using W = EntryFormWidths;
    CheckCall(ViewShortStr(rec, kCallAt, QsoWidths::Call), state);
    state.CurrentMode = modes_.Answer(PackedField(rec, kModeAt, QsoWidths::Mode), [&] {
      CheckState scratch;
      CheckMode(ViewShortStr(rec, kModeAt, QsoWidths::Mode), lists, scratch);
      return scratch.CurrentMode;
    });
    state.ModeValid = state.CurrentMode != kNoMode;
    state.CurrentBand = bands_.BandOfField(rec.data() + kFreqAt);
    state.FreqValid = state.CurrentBand != kNoBand;
    const std::uint8_t month = GetU8(rec, kMonthAt), day = GetU8(rec, kDayAt);
    state.DateValid = dates_.Answer(month, day, [&] {
      NumberText date;
      date.Set({month, day, GetU8(rec, kYearAt)}, W::Date);
      CheckState scratch;
      return CheckDate(date.View(), scratch);
    });
    const std::uint8_t hour = GetU8(rec, kHourAt), minute = GetU8(rec, kMinuteAt);
    state.TimeValid = times_.Answer(hour, minute, [&] {
      NumberText time;
      time.Set({hour, minute}, W::Time);
      CheckState scratch;
      return CheckTime(time.View(), scratch);
    });
  }

 private:
  BandMatcher bands_;
  const NameLists& lists;
  TextCache<8> modes_;
  PairAnswers dates_, times_;
};

// FindOrAddCountryCounts of the current country, then AddContactCounts
// (whose copy into the form has no reader here: the form is not stored).
void CountOne(SummaryContext& ctx, KnownCountry* known, bool confirmed, const CheckState& checks) {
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
  if (!checks.CallValid || !checks.ModeValid || !checks.FreqValid) return;
  CountContact(summary, summary.CurrentCountryCounts(), cq, itu, checks.CurrentMode,
               checks.CurrentBand, confirmed, +1);
}

}  // namespace

namespace {

// How often the rebuild asks whether to stop: seldom enough to cost
// nothing, often enough to stop at once.
constexpr std::int32_t kContactsPerStopCheck = 256;

bool CountOnThisThread(const LogBookFile& log, SummaryContext& ctx, SummaryProgress& progress) {
  RebuildLookup lookup(ctx);
  RebuildChecks checks(ctx.bands, ctx.lists);
  CountingFields fields;
  QsoScanner scan = log.Scan(1);
  const std::int64_t remarkLimit = log.RemarkReferenceLimit();
  std::int64_t highestRemark = -1;
  bool stopped = false;
  while (!stopped && scan.Next()) {
    progress.SetProgressValue(scan.Number());
    if (scan.Number() % kContactsPerStopCheck == 1 && progress.StopRequested()) stopped = true;
    if (stopped) continue;
    const std::int64_t ref = RawMemoRef(scan.Raw());
    if (ref > highestRemark && ref < remarkLimit) highestRemark = ref;
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
    fields.Read(scan.Raw());
    KnownCountry* known = lookup.Lookup(fields);
    checks.Check(scan.Raw(), ctx.checks);
    CountOne(ctx, known, fields.confirmed, ctx.checks);
  }
  lookup.Flush();
  if (!stopped) log.TakeHighestRemark(highestRemark, remarkLimit);
  return !stopped;
}

// --- Counting in parts over several threads ---

// A stored name and zone pair met in a part: its number among the pairs
// its worker met, and the number of its first contact in the part.
struct PartKey {
  std::int32_t id = 0;
  std::int32_t firstAt = 0;
};

// A pair met for the first time by its worker, with its entry in the
// list copy.
struct NewKey {
  std::int32_t id = 0;
  CountryKey key;
  std::size_t listIndex = 0;
};

// A contact whose pair the list copy does not hold: counted by the
// calling thread in its place (the full lookup may ask the operator).
struct DeferredContact {
  std::int32_t number = 0;
  QsoBytes raw{};
  CheckState checks;
  // The last hit since the contact deferred before it in the part, which
  // the lookup state holds when this contact is looked up; -1 for none.
  std::int32_t hitBefore = -1;
  std::string hitCall;
};

struct CountedPart {
  unsigned worker = 0;              // the worker that counted it
  std::int32_t last = 0;            // the number of its last contact read
  bool complete = true;             // false: a read failed after `last`
  std::int64_t highestRemark = -1;  // of the contacts read, deleted ones too
  std::vector<PartKey> keys;        // in the order of their first contacts
  std::vector<NewKey> newKeys;      // the pairs its worker had not met before
  std::vector<DeferredContact> deferred;
  bool anyLive = false;
  CheckState lastChecks;      // of its last live contact
  std::int32_t tailHit = -1;  // its last live contact, when a hit
  std::string tailCall;
};

// What one worker keeps from part to part: its read buffer, its bands of
// frequency texts, its answers of the list copy and the counts of the
// contacts it counted, per pair (the calling thread adds them up once all
// parts are counted: the parts need no tables of their own).
class PartCounter {
 public:
  PartCounter(const LogBookFile& log, const CountryList& snapshot, const SummaryContext& ctx,
              std::int64_t remarkLimit)
      : log_(log), remarkLimit_(remarkLimit), snapshot_(snapshot), checks_(ctx.bands, ctx.lists) {}

  // Counts contacts first .. last; a read that fails ends the part early.
  void Count(std::int32_t first, std::int32_t last, CountedPart& part) {
    ++serial_;
    part.last = first - 1;
    std::int32_t lastHit = -1;
    part.complete = runs_.Read(log_.LogFile(), first, last, [&](std::int32_t n, ConstByteSpan raw) {
      const std::int64_t ref = RawMemoRef(raw);
      if (ref > part.highestRemark && ref < remarkLimit_) part.highestRemark = ref;
      if ((RawRecFlags(raw) & kDeletedBit) == 0) One(n, raw, part, lastHit);
      part.last = n;
    }) && part.complete;
    part.tailHit = lastHit;
    if (lastHit >= 0) part.tailCall = LastCall();
  }

  // The counts of the contacts whose pair the list copy holds, by the
  // pair's number (PartKey::id).
  const std::vector<CountTable>& Totals() const { return totals_; }
  std::vector<CountTable> TakeTotals() { return std::move(totals_); }

 private:
  struct Answer {
    std::size_t listIndex = CountryList::npos;
    std::int32_t id = -1;
    std::uint64_t serial = 0;  // the part `slot` belongs to
    std::int32_t slot = -1;
  };

  void One(std::int32_t n, ConstByteSpan raw, CountedPart& part, std::int32_t& lastHit) {
    CheckState& state = part.lastChecks;
    checks_.Check(raw, state);
    part.anyLive = true;
    Answer& answer = AnswerFor(raw);
    if (answer.listIndex == CountryList::npos) {
      DeferredContact& d = part.deferred.emplace_back();
      d.number = n;
      std::copy(raw.begin(), raw.end(), d.raw.begin());
      d.checks = state;
      d.hitBefore = lastHit;
      if (lastHit >= 0) d.hitCall = LastCall();
      lastHit = -1;
      return;
    }
    if (answer.id < 0) {
      answer.id = static_cast<std::int32_t>(totals_.size());
      totals_.emplace_back();
      part.newKeys.push_back(NewKey{answer.id, CountryKey(KeyOf(raw)), answer.listIndex});
    }
    if (answer.serial != serial_) {
      answer.serial = serial_;
      answer.slot = static_cast<std::int32_t>(part.keys.size());
      part.keys.push_back(PartKey{answer.id, n});
    }
    lastHit = answer.slot;
    std::memcpy(lastCall_, raw.data() + kCallAt, sizeof lastCall_);
    if (!state.CallValid || !state.ModeValid || !state.FreqValid) return;
    if (!CountTable::InRange(state.CurrentMode, state.CurrentBand)) return;
    CountPair& pair =
        totals_[static_cast<std::size_t>(answer.id)].At(state.CurrentMode, state.CurrentBand);
    // A worker counts fewer contacts than a logbook holds, so no count
    // reaches the end of its range.
    ++pair.worked;
    pair.confirmed += (GetU8(raw, kQslFlagsAt) & kQslReceivedBit) != 0 ? 1 : 0;
  }

  static CountryKeyView KeyOf(ConstByteSpan raw) {
    return {ViewShortStr(raw, kCountryAt, QsoWidths::Country), GetU8(raw, kCqZoneAt),
            GetU8(raw, kItuZoneAt)};
  }

  // The call of the last hit, as the lookup state keeps it.
  std::string LastCall() const {
    return std::string(ViewShortStr(ConstByteSpan(lastCall_, sizeof lastCall_), 0, QsoWidths::Call)
                           .substr(0, kLastKeyWidth));
  }

  // A pair as stored, read as three words: the length byte, the name's 21
  // characters (zeros past the length) and the two zones, for a table of
  // the pairs met lately in front of the map of all. Stored bytes that
  // differ only past the name's length (or in a length beyond the field)
  // give different words for the same pair: each finds the same answer.
  struct PackedKey {
    std::uint64_t words[3] = {};
    bool operator==(const PackedKey& o) const {
      return ((words[0] ^ o.words[0]) | (words[1] ^ o.words[1]) | (words[2] ^ o.words[2])) == 0;
    }
  };
  static_assert(kCqZoneAt == kCountryAt + 1 + QsoWidths::Country && kItuZoneAt == kCqZoneAt + 1);
  static_assert(kItuZoneAt + 1 - kCountryAt == sizeof(PackedKey::words));

  // The words of a name of each length that keep the length byte, the
  // name's characters and the zones.
  static std::vector<PackedKey> KeyMasks() {
    std::vector<PackedKey> masks(QsoWidths::Country + 1);
    for (std::size_t length = 0; length <= QsoWidths::Country; ++length) {
      unsigned char bytes[sizeof(PackedKey::words)] = {};
      for (std::size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = i <= length || i > QsoWidths::Country ? 0xFF : 0;
      std::memcpy(masks[length].words, bytes, sizeof bytes);
    }
    return masks;
  }

  Answer& AnswerFor(ConstByteSpan raw) {
    PackedKey packed;
    std::memcpy(packed.words, raw.data() + kCountryAt, sizeof packed.words);
    const PackedKey& mask =
        keyMasks_[std::min<std::size_t>(GetU8(raw, kCountryAt), QsoWidths::Country)];
    for (int w = 0; w < 3; ++w) packed.words[w] &= mask.words[w];
    const std::uint64_t mixed = (packed.words[0] * 0x9E3779B97F4A7C15ull) ^
                                (packed.words[1] * 0xC2B2AE3D27D4EB4Full) ^
                                (packed.words[2] * 0x165667B19E3779F9ull);
    Recent& recent = recent_[mixed >> (64 - kRecentBits)];
    if (recent.answer >= 0 && recent.key == packed)
      return answers_[static_cast<std::size_t>(recent.answer)];
    const CountryKeyView key = KeyOf(raw);
    auto it = answerOf_.find(key);
    if (it == answerOf_.end()) {
      NumberText cq, itu;
      cq.Set({key.cqZone}, EntryFormWidths::Zone);
      itu.Set({key.ituZone}, EntryFormWidths::Zone);
      Answer& a = answers_.emplace_back();
      a.listIndex = snapshot_.FindByNameAndZones(key.name, cq.View(), itu.View());
      it = answerOf_.emplace(CountryKey(key), static_cast<std::int32_t>(answers_.size() - 1)).first;
    }
    recent.key = packed;
    recent.answer = it->second;
    return answers_[static_cast<std::size_t>(it->second)];
  }

  const LogBookFile& log_;
  const std::int64_t remarkLimit_;
  const CountryList& snapshot_;
  RebuildChecks checks_;
  ContactRuns runs_;
  std::uint8_t lastCall_[1 + QsoWidths::Call] = {};  // as stored
  std::uint64_t serial_ = 0;
  std::vector<CountTable> totals_;
  const std::vector<PackedKey> keyMasks_ = KeyMasks();
  // Each pair met, by its stored name and zones: its answer in answers_.
  std::unordered_map<CountryKey, std::int32_t, CountryKeyHash, CountryKeyEqual> answerOf_;
  std::vector<Answer> answers_;
  static constexpr int kRecentBits = 10;
  struct Recent {
    PackedKey key;
    std::int32_t answer = -1;  // in answers_; -1: empty
  };
  std::vector<Recent> recent_ = std::vector<Recent>(std::size_t{1} << kRecentBits);
};

// Adds the counts of `from` to `into`. Both hold counts of the contacts
// of one count, which add up to at most its number of contacts: no count
// passes the end of its range.
void AddTable(CountTable& into, const CountTable& from) {
  for (int m = 1; m <= kSummaryModes; ++m)
    for (int b = 1; b <= kSummaryBands; ++b) {
      into.At(m, b).worked += from.At(m, b).worked;
      into.At(m, b).confirmed += from.At(m, b).confirmed;
    }
}

// The parts in flight: counted by the workers, taken by the calling
// thread in order. At most `window` parts wait at once.
class PartQueue {
 public:
  PartQueue(std::int32_t parts, std::size_t window) : parts_(parts), ready_(window) {}

  // The next part to count, or -1 when there is none (or all stop).
  std::int32_t NextToCount() {
    std::unique_lock lock(mutex_);
    roomMade_.wait(lock, [&] {
      return abandoned_ || next_ >= parts_ ||
             static_cast<std::size_t>(next_ - taken_) < ready_.size();
    });
    if (abandoned_ || next_ >= parts_) return -1;
    return next_++;
  }
  void Counted(std::int32_t i, CountedPart&& part) {
    std::lock_guard lock(mutex_);
    ready_[Slot(i)] = std::move(part);
    // Only the calling thread waits for counted parts, and only for one.
    if (i == awaited_) partCounted_.notify_one();
  }
  // Part i, once counted (the parts are taken in order).
  CountedPart Take(std::int32_t i) {
    std::unique_lock lock(mutex_);
    awaited_ = i;
    partCounted_.wait(lock, [&] { return ready_[Slot(i)].has_value(); });
    awaited_ = -1;
    CountedPart part = std::move(*ready_[Slot(i)]);
    ready_[Slot(i)].reset();
    ++taken_;
    roomMade_.notify_one();  // room for one more part
    return part;
  }
  void Abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    roomMade_.notify_all();
  }

 private:
  std::size_t Slot(std::int32_t i) const { return static_cast<std::size_t>(i) % ready_.size(); }
  std::mutex mutex_;
  // Each wakes only the threads that wait for it: a worker for room in
  // the window, the calling thread for the part it takes next.
  std::condition_variable roomMade_, partCounted_;
  const std::int32_t parts_;
  std::int32_t next_ = 0, taken_ = 0;
  std::int32_t awaited_ = -1;  // the part the calling thread waits for
  bool abandoned_ = false;
  std::vector<std::optional<CountedPart>> ready_;
};

// The calling thread's side: each part, in order, into ctx, then the
// workers' counts.
class PartMerger {
 public:
  PartMerger(SummaryContext& ctx, const CountryList& snapshot, unsigned workers)
      : ctx_(ctx), snapshot_(snapshot), lookup_(ctx), known_(workers) {}

  void Merge(CountedPart& part) {
    LogSummary& summary = ctx_.summary;
    TakeNewKeys(part);
    const std::vector<KnownCountry*>& known = known_[part.worker];
    std::size_t d = 0;
    for (const PartKey& k : part.keys) {
      while (d < part.deferred.size() && part.deferred[d].number < k.firstAt)
        Deferred(part, part.deferred[d++]);
      KnownCountry& country = *known[static_cast<std::size_t>(k.id)];
      if (country.node == LogSummary::kNone)
        country.node = summary.FindOrAddCountryNode(country.entry.name, country.entry.continent);
    }
    while (d < part.deferred.size()) Deferred(part, part.deferred[d++]);
    if (part.tailHit >= 0) {
      KnownCountry& tail = KnownOf(part, part.tailHit);
      lookup_.SetPending(tail, part.tailCall);
      summary.SelectCountryNode(tail.node);
    }
    if (part.anyLive) ctx_.checks = part.lastChecks;
  }

  // The pairs a worker met for the first time in `part`, known from now on.
  void TakeNewKeys(const CountedPart& part) {
    std::vector<KnownCountry*>& known = known_[part.worker];
    for (const NewKey& k : part.newKeys) {
      if (static_cast<std::size_t>(k.id) >= known.size())
        known.resize(static_cast<std::size_t>(k.id) + 1);
      known[static_cast<std::size_t>(k.id)] = &lookup_.Known(k.key.View(), snapshot_, k.listIndex);
    }
  }

  // Adds the counts of a worker whose parts were all merged (or whose new
  // pairs were taken) to the country and zone tables of each pair.
  void AddCounts(unsigned worker, const std::vector<CountTable>& totals) {
    LogSummary& summary = ctx_.summary;
    const std::vector<KnownCountry*>& known = known_[worker];
    for (std::size_t id = 0; id < totals.size() && id < known.size(); ++id) {
      const KnownCountry& k = *known[id];
      const CountTable& counts = totals[id];
      // A country without a name counts in its zones only.
      if (!summary.Countries()[k.node].name.empty()) AddTable(summary.CountsOf(k.node), counts);
      if (k.cqZone >= 1 && k.cqZone <= kCqZones)
        AddTable(summary.Zones().Cq(static_cast<int>(k.cqZone)), counts);
      if (k.ituZone >= 1 && k.ituZone <= kItuZones)
        AddTable(summary.Zones().Itu(static_cast<int>(k.ituZone)), counts);
    }
  }

  void Finish() { lookup_.Flush(); }

 private:
  KnownCountry& KnownOf(const CountedPart& part, std::int32_t slot) {
    const PartKey& k = part.keys[static_cast<std::size_t>(slot)];
    return *known_[part.worker][static_cast<std::size_t>(k.id)];
  }

  void Deferred(CountedPart& part, const DeferredContact& c) {
    if (c.hitBefore >= 0) lookup_.SetPending(KnownOf(part, c.hitBefore), c.hitCall);
    fields_.Read(c.raw);
    KnownCountry* known = lookup_.Lookup(fields_);
    CountOne(ctx_, known, fields_.confirmed, c.checks);
  }

  SummaryContext& ctx_;
  const CountryList& snapshot_;
  RebuildLookup lookup_;
  CountingFields fields_;
  std::vector<std::vector<KnownCountry*>> known_;  // per worker, by PartKey::id
};

bool CountInParts(const LogBookFile& log, SummaryContext& ctx, SummaryProgress& progress,
                  const CountingPlan& plan, std::int32_t total) {
  const CountryList snapshot = ctx.countries;  // the workers' own: the chooser may add to it
  const std::int32_t per = plan.contactsPerPart;
  const std::int32_t parts = (total + per - 1) / per;
  const unsigned threads = std::min<unsigned>(plan.threads, static_cast<unsigned>(parts));
  PartQueue queue(parts, static_cast<std::size_t>(threads) + 2);
  // The remark references are read on the way (see TakeHighestRemark).
  const std::int64_t remarkLimit = log.RemarkReferenceLimit();
  std::int64_t highestRemark = -1;
  std::vector<std::vector<CountTable>> totals(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.push_back(StartWorkerThread([&, t] {
      PartCounter counter(log, snapshot, ctx, remarkLimit);
      for (std::int32_t i; (i = queue.NextToCount()) >= 0;) {
        CountedPart part;
        part.worker = t;
        const std::int32_t first = i * per + 1;
        counter.Count(first, std::min(total, first + per - 1), part);
        queue.Counted(i, std::move(part));
      }
      // Its buffers and caches are freed here, beside the other workers,
      // not on the calling thread.
      totals[t] = counter.TakeTotals();
    }));
  // One more for a count cut short by a failed read.
  PartMerger merger(ctx, snapshot, threads + 1);
  bool stopped = false;
  std::int32_t cutAt = -1;  // the last contact read of a part that failed
  std::int32_t i = 0;
  for (; i < parts; ++i) {
    if (progress.StopRequested()) {
      stopped = true;
      break;
    }
    CountedPart part = queue.Take(i);
    merger.Merge(part);
    highestRemark = std::max(highestRemark, part.highestRemark);
    progress.SetProgressValue(part.last);
    if (!part.complete) {
      cutAt = part.last;
      break;
    }
  }
  queue.Abandon();
  for (std::thread& w : workers) w.join();
  if (cutAt >= 0) {
    // The workers may have counted parts after the one a read failed in:
    // the contacts up to it are counted again on this thread (their
    // countries are all known by now).
    PartCounter again(log, snapshot, ctx, remarkLimit);
    for (std::int32_t j = 0; j <= i; ++j) {
      CountedPart part;
      part.worker = threads;
      const std::int32_t first = j * per + 1;
      again.Count(first, j < i ? std::min(total, first + per - 1) : cutAt, part);
      merger.TakeNewKeys(part);
    }
    merger.AddCounts(threads, again.Totals());
  } else if (!stopped) {
    for (unsigned t = 0; t < threads; ++t) merger.AddCounts(t, totals[t]);
  }
  merger.Finish();
  if (!stopped) log.TakeHighestRemark(highestRemark, remarkLimit);
  return !stopped;
}

}  // namespace

CountingPlan DefaultCountingPlan() {
  CountingPlan plan;
  plan.threads = WorkerCount();
  return plan;
}

bool CountLogBook(const LogBookFile& log, SummaryContext& ctx, SummaryProgress& progress) {
  return CountLogBook(log, ctx, progress, DefaultCountingPlan());
}

bool CountLogBook(const LogBookFile& log, SummaryContext& ctx, SummaryProgress& progress,
                  const CountingPlan& plan) {
  ctx.summary.Clear();
  const std::int32_t total = log.NextRecordNo() - 1;
  progress.SetProgressTotal(total);
  progress.SetProgressValue(1);
  if (plan.threads > 1 && plan.contactsPerPart > 0 && total > plan.contactsPerPart)
    return CountInParts(log, ctx, progress, plan, total);
  return CountOnThisThread(log, ctx, progress);
}

RebuildResult RebuildSummary(const LogBookFile& log, const SummaryPaths& paths, SummaryContext& ctx,
                             SummaryProgress& progress, SummarySaveResult& saved,
                             WrittenSummaryFiles* written) {
  LogSummary fresh;
  SummaryContext counting{fresh,     ctx.countries, ctx.lookup, ctx.chooser,
                          ctx.bands, ctx.lists,     ctx.checks};
  if (!CountLogBook(log, counting, progress)) return RebuildResult::Stopped;
  ctx.summary = std::move(fresh);
  std::uint64_t hash = 0;
  SummaryFileBytes files = EncodeSummaryFiles(ctx.summary, written != nullptr ? &hash : nullptr);
  saved = WriteSummaryFiles(files, paths);
  if (!saved.saved) return RebuildResult::NotSaved;
  if (written != nullptr) *written = {std::move(files), hash};
  return RebuildResult::Rebuilt;
}

}  // namespace kelvo

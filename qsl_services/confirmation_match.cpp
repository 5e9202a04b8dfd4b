/*
 * Matches a confirmation to a logbook contact through a sorted in-memory index. Build reads the
 * log once and reduces each live contact to a call fingerprint, a minute count, a band and a mode;
 * Find then searches that index by binary search and never touches the log. Build must run before
 * Find, and again after the log changes, since the index does not follow it. Both use the same
 * fingerprint and minute functions, which have to stay in step.
 */
#include "qsl_services/confirmation_match.h"

#include <algorithm>
#include <cctype>

#include "checks/field_checks.h"
#include "platform/bytes.h"

namespace kelvo {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Counts years from March, so the leap day comes last and needs no special case; January and
  // February belong to the year before. For 1970-01-01 this gives year 1969, era 4, year of era
  // 369 and day of year 306: 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

}  // namespace

bool SameCall(std::string_view a, std::string_view b) {
  a = TrimmedView(a);
  b = TrimmedView(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Takes the full year, not two digits. 1950-01-02 01:30 gives 1440 + 90 = 1530.
std::int64_t MinutesSince1950(int year, int month, int day, int hour, int minute) {
  return (DaysFromCivil(year, month, day) - DaysFromCivil(1950, 1, 1)) * 1440 + hour * 60 + minute;
}

// An FNV-1a hash over the trimmed upper-case call, so calls that SameCall holds equal get equal
// fingerprints. The reverse is not certain, as different calls can collide.
std::uint64_t ContactTimeIndex::Fingerprint(std::string_view call) {
  call = TrimmedView(call);
  std::uint64_t h = 14695981039346656037ull;
  for (char c : call) {
    h ^= static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    h *= 1099511628211ull;
  }
  return h;
}

void ContactTimeIndex::Build(const LogBookFile& log, const BandTable& bands,
                             const NameLists& lists) {
  entries_.clear();
  entries_.reserve(static_cast<std::size_t>(std::max(0, log.NextRecordNo() - 1)));
  // The band and mode checks run once per distinct text, and later contacts with the same text
  // take the stored result.
  std::unordered_map<std::string, std::uint8_t> bandOf, modeOf;
  QsoRecord rec;
  QsoScanner scan = log.Scan(1);
  while (scan.Next()) {
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
    scan.Record(rec);
    auto band = bandOf.find(rec.Freq);
    if (band == bandOf.end()) {
      CheckState state;
      CheckFreq(rec.Freq, bands, state);
      band = bandOf.emplace(rec.Freq, state.CurrentBand).first;
    }
    auto mode = modeOf.find(rec.Mode);
    if (mode == modeOf.end()) {
      CheckState state;
      CheckMode(rec.Mode, lists, state);
      mode = modeOf.emplace(rec.Mode, state.CurrentMode).first;
    }
    // Two-digit years cover 1950 to 2049: 49 becomes 2049 and 50 becomes 1950. Minutes in that
    // span fit 32 bits.
    const int year = rec.Year < 50 ? 2000 + rec.Year : 1900 + rec.Year;
    entries_.push_back({Fingerprint(rec.Call),
                        static_cast<std::int32_t>(
                            MinutesSince1950(year, rec.Month, rec.Day, rec.Hour, rec.Minute)),
                        scan.Number(), band->second, mode->second});
  }
  // Find's binary searches depend on this order. Contacts with equal call and minute come in no
  // fixed order, so Find compares their numbers itself.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.call != b.call ? a.call < b.call : a.minutes < b.minutes;
  });
}

ContactMatch ContactTimeIndex::Find(const LotwRecord& record, int band, int mode) const {
  ContactMatch match;
  const std::uint64_t call = Fingerprint(record.call);
  const std::int64_t at =
      MinutesSince1950(record.year, record.month, record.day, record.hour, record.minute);
  auto byCall = [](const Entry& e, std::pair<std::uint64_t, std::int64_t> key) {
    return e.call != key.first ? e.call < key.first : e.minutes < key.second;
  };
  // The smallest possible time finds the call's first entry at any date, which later tells an
  // unknown call from a wrong time.
  const auto first = std::lower_bound(entries_.begin(), entries_.end(),
                                      std::make_pair(call, std::int64_t{INT64_MIN}), byCall);
  const auto from =
      std::lower_bound(first, entries_.end(), std::make_pair(call, at - kMatchMinutes), byCall);
  bool anyCall = false, anyTime = false;
  const Entry* best = nullptr;
  // Both ends count: for a record at minute 1000, contacts at 970 and 1030 are candidates and one
  // at 969 is not.
  for (auto it = from;
       it != entries_.end() && it->call == call && it->minutes <= at + kMatchMinutes; ++it) {
    anyCall = anyTime = true;
    if (it->band != band) continue;
    if (best == nullptr) {
      best = &*it;
      continue;
    }
    const bool modeHere = mode != 0 && it->mode == mode, modeBest = mode != 0 && best->mode == mode;
    const auto distance = [&](const Entry& e) {
      return e.minutes > at ? e.minutes - at : at - e.minutes;
    };
    // With the record at 1000 in mode 2, a mode 2 contact at 1005 beats a mode 1 contact at 1001.
    // With mode 0 neither counts as a mode match, so the one at 1001 wins.
    if (modeHere != modeBest               ? modeHere
        : distance(*it) != distance(*best) ? distance(*it) < distance(*best)
                                           : it->contact < best->contact)
      best = &*it;
  }
  if (best != nullptr) {
    match.contact = best->contact;
    return match;
  }
  // The loop sees only contacts inside the time window, so a call worked at other times is looked
  // up here.
  if (!anyCall) anyCall = first != entries_.end() && first->call == call;
  const std::string when = RecordTime(record);
  if (!anyCall)
    match.reason = "no contact with " + record.call;
  else if (!anyTime)
    match.reason = "no contact with " + record.call + " within 30 minutes of " + when;
  else
    match.reason =
        "no contact with " + record.call + " on " + record.band + " within 30 minutes of " + when;
  return match;
}

}  // namespace kelvo

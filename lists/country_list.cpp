/*
 * Keeps the countries and their prefix ranges in list order, with text keys for merging rows and
 * finding names, and converts the list to and from the file's rows. Changes append to the list and
 * mark the range index stale; the next RangesContaining rebuilds it and then answers with one
 * binary search. Fields have to be cut to their widths before a key is made from them, because the
 * keys compare exact text.
 */
#include "lists/country_list.h"

#include <algorithm>

#include "platform/files.h"
#include "registry/help_contexts.h"

namespace kelvo {
namespace {

constexpr char kCountryFileName[] = "DXCC.LST";

std::string Cut(const std::string& s, std::size_t width) { return s.substr(0, width); }

// Joins texts with their lengths so that no two different tuples collide.
void AddKeyPart(std::string& key, std::string_view part) {
  // The length keeps the borders between parts: "ab", "c" gives 2ab1c, while "a", "bc" gives
  // 1a2bc. Without it both would read abc.
  key += static_cast<char>(part.size());
  key += part;
}

// Of a CountryEntry or a CountryRowView.
template <typename Row>
void IdentityKeyInto(std::string& key, const Row& e) {
  // Clearing instead of building a new string lets DecodeCountryList reuse one buffer for all its
  // rows.
  key.clear();
  for (std::string_view part :
       {std::string_view(e.name), std::string_view(e.continent), std::string_view(e.cqZone),
        std::string_view(e.ituZone), std::string_view(e.region)})
    AddKeyPart(key, part);
}

std::string IdentityKey(const CountryEntry& e) {
  std::string key;
  IdentityKeyInto(key, e);
  return key;
}

// The order name, CQ, ITU has to be the same when storing and when searching, or no lookup would
// match.
std::string NameZonesKey(std::string_view name, std::string_view cq, std::string_view itu) {
  std::string key;
  for (std::string_view part : {name, cq, itu}) AddKeyPart(key, part);
  return key;
}

// In place, for a row of its own (a decoded row fits already).
void CutInPlace(CountryEntry& e) {
  auto cut = [](std::string& s, std::size_t width) {
    if (s.size() > width) s.resize(width);
  };
  cut(e.prefixFrom, kPrefixWidth);
  cut(e.prefixTo, kPrefixWidth);
  cut(e.name, kCountryNameWidth);
  cut(e.region, kRegionWidth);
  cut(e.continent, kContinentWidth);
  cut(e.ituZone, kZoneWidth);
  cut(e.cqZone, kZoneWidth);
  cut(e.latitude, kLatitudeWidth);
  cut(e.longitude, kLongitudeWidth);
}

CountryEntry CutToWidths(const CountryEntry& e) {
  CountryEntry c;
  c.prefixFrom = Cut(e.prefixFrom, kPrefixWidth);
  c.prefixTo = Cut(e.prefixTo, kPrefixWidth);
  c.name = Cut(e.name, kCountryNameWidth);
  c.region = Cut(e.region, kRegionWidth);
  c.continent = Cut(e.continent, kContinentWidth);
  c.ituZone = Cut(e.ituZone, kZoneWidth);
  c.cqZone = Cut(e.cqZone, kZoneWidth);
  c.latitude = Cut(e.latitude, kLatitudeWidth);
  c.longitude = Cut(e.longitude, kLongitudeWidth);
  return c;
}

}  // namespace

// Reads the string as a four-digit number in base 257, where a byte counts as its value plus 1 and
// a missing position as 0. So "A" is 66 * 257^3, and "A0" adds 49 * 257^2 and sorts after it. The
// largest result, 257^4 - 1, is just above 32 bits, hence the 64-bit type. Bytes after the fourth
// are ignored.
std::uint64_t PackPrefixKey(std::string_view s) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < kPrefixWidth; ++i) {
    v *= 257;
    if (i < s.size()) v += static_cast<std::uint8_t>(s[i]) + 1u;
  }
  return v;
}

void CountryList::AddRow(const CountryEntry& raw) {
  CountryEntry row = raw;
  AddRow(std::move(row));
}

void CountryList::AddRow(CountryEntry&& row) {
  // Cutting comes before the key: a name of 25 characters would otherwise never match the stored
  // one of 21, and each such row would start a new country.
  CutInPlace(row);
  auto it = byIdentity_.find(IdentityKey(row));
  if (it == byIdentity_.end()) {
    AppendCountry(row);
    return;
  }
  countries_[it->second].ranges.push_back({row.prefixFrom, row.prefixTo});
  indexStale_ = true;
}

// Skips the identity search, so an equal country stays separate in memory. Once saved and decoded
// again, its range joins the first country with that identity.
void CountryList::AddCountry(const CountryEntry& entry) { AppendCountry(CutToWidths(entry)); }

void CountryList::AppendCountry(const CountryEntry& e) { AppendCountry(e, IdentityKey(e)); }

void CountryList::AppendCountry(const CountryEntry& e, std::string identity) {
  Country c;
  static_cast<CountryFields&>(c) = e;
  c.ranges.push_back({e.prefixFrom, e.prefixTo});
  // The size before the push is the new country's position, which both maps store.
  std::size_t pos = countries_.size();
  countries_.push_back(std::move(c));
  // emplace keeps the first country of a key, as a walk in list order would.
  byIdentity_.emplace(std::move(identity), pos);
  byNameAndZones_.emplace(NameZonesKey(e.name, e.cqZone, e.ituZone), pos);
  indexStale_ = true;
}

CountryEntry CountryList::Entry(std::size_t country) const {
  CountryEntry e;
  static_cast<CountryFields&>(e) = countries_[country];
  return e;
}

// Both positions must be valid, as those in a RangeHit are; neither is checked.
CountryEntry CountryList::Row(std::size_t country, std::size_t range) const {
  CountryEntry e = Entry(country);
  e.prefixFrom = countries_[country].ranges[range].from;
  e.prefixTo = countries_[country].ranges[range].to;
  return e;
}

// Stored texts are cut to their widths, so a longer name or zone text finds nothing.
std::size_t CountryList::FindByNameAndZones(std::string_view name, std::string_view cqZone,
                                            std::string_view ituZone) const {
  auto it = byNameAndZones_.find(NameZonesKey(name, cqZone, ituZone));
  return it == byNameAndZones_.end() ? npos : it->second;
}

// Cuts the key space at the ends of all ranges, so that one fixed set of ranges covers each piece.
// Take range A as 10..19 and B as 15..15: the starts become 10, 15, 16, 20, and the pieces hold A;
// A, B; A; and nothing. pieceHits_ is then A, A, B, A, and pieceFirstHit_ is 0, 1, 3, 4, 4, where
// piece p owns the hits from entry p up to entry p + 1.
void CountryList::BuildRangeIndex() const {
  struct Span {
    std::uint64_t lo, hiExclusive;
    RangeHit hit;
  };
  std::vector<Span> spans;
  for (std::size_t c = 0; c < countries_.size(); ++c) {
    const auto& ranges = countries_[c].ranges;
    for (std::size_t r = 0; r < ranges.size(); ++r) {
      std::uint64_t lo = PackPrefixKey(ranges[r].from), hi = PackPrefixKey(ranges[r].to);
      // A range whose ends are in reverse order contains no key and is left out. The exclusive end
      // makes the key after a range start a new piece.
      if (lo <= hi) spans.push_back({lo, hi + 1, {c, r}});
    }
  }
  pieceStarts_.clear();
  for (const Span& s : spans) {
    pieceStarts_.push_back(s.lo);
    pieceStarts_.push_back(s.hiExclusive);
  }
  std::sort(pieceStarts_.begin(), pieceStarts_.end());
  pieceStarts_.erase(std::unique(pieceStarts_.begin(), pieceStarts_.end()), pieceStarts_.end());

  // Spans are visited in list order, so every piece collects its hits in
  // list order: once to count them, once to place them.
  const std::size_t pieces = pieceStarts_.size();
  std::vector<std::pair<std::uint32_t, std::uint32_t>> covered(spans.size());  // first, last
  pieceFirstHit_.assign(pieces + 1, 0);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    auto first = std::lower_bound(pieceStarts_.begin(), pieceStarts_.end(), spans[i].lo);
    auto last = std::lower_bound(first, pieceStarts_.end(), spans[i].hiExclusive);
    covered[i] = {static_cast<std::uint32_t>(first - pieceStarts_.begin()),
                  static_cast<std::uint32_t>(last - pieceStarts_.begin())};
    // Counts go one place further on, so that the running sum below turns them into the first hit
    // of each piece.
    for (std::uint32_t p = covered[i].first; p < covered[i].second; ++p) ++pieceFirstHit_[p + 1];
  }
  for (std::size_t p = 0; p < pieces; ++p) pieceFirstHit_[p + 1] += pieceFirstHit_[p];
  pieceHits_.resize(pieceFirstHit_[pieces]);
  // The next free place in each piece, kept apart so that pieceFirstHit_ stays intact while the
  // hits are placed.
  std::vector<std::uint32_t> filled(pieceFirstHit_.begin(), pieceFirstHit_.end() - 1);
  for (std::size_t i = 0; i < spans.size(); ++i)
    for (std::uint32_t p = covered[i].first; p < covered[i].second; ++p)
      pieceHits_[filled[p]++] = spans[i].hit;
  indexStale_ = false;
}

std::vector<RangeHit> CountryList::RangesContaining(std::string_view key) const {
  if (indexStale_) BuildRangeIndex();
  std::vector<RangeHit> out;
  // Range ends hold at most four characters and keys are cut the same way.
  std::uint64_t k = PackPrefixKey(key.substr(0, kPrefixWidth));
  // Finds the first piece that starts after the key; the one before it holds the key. With starts
  // 10, 15, 16, 20, key 17 gives piece 2. A key below the first start has no piece, and one past
  // the last range lands in the final, empty piece.
  auto it = std::upper_bound(pieceStarts_.begin(), pieceStarts_.end(), k);
  if (it == pieceStarts_.begin()) return out;
  std::size_t piece = static_cast<std::size_t>(it - pieceStarts_.begin()) - 1;
  out.assign(pieceHits_.begin() + pieceFirstHit_[piece],
             pieceHits_.begin() + pieceFirstHit_[piece + 1]);
  return out;
}

// Writes the ranges of a country together, so rows that were scattered in the file come out
// grouped under the country's first position.
std::vector<std::uint8_t> EncodeCountryList(const CountryList& list) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t row[kCountryEntrySize];
  for (std::size_t c = 0; c < list.Countries().size(); ++c) {
    for (std::size_t r = 0; r < list.Countries()[c].ranges.size(); ++r) {
      EncodeCountryEntry(list.Row(c, r), row);
      bytes.insert(bytes.end(), row, row + kCountryEntrySize);
    }
  }
  return bytes;
}

CountryList LoadCountryList(const std::string& dir, Notifier& notifier) {
  CountryList list;
  std::string path = ResolvePath(dir, kCountryFileName);
  if (!FileExists(path)) {
    notifier.Notify("Warning", "DXCC File Not Found~", hcDxccFileOrCallNotFound);
    return list;
  }
  auto bytes = ReadWholeFile(path);
  // Unlike a missing file, a failed read leaves the list empty without a notification.
  if (!bytes) return list;
  return DecodeCountryList(*bytes);
}

CountryList DecodeCountryList(ConstByteSpan bytes) {
  // AddRow of each row, the row read in place: most rows are one more
  // range of a country met before, which needs only its two prefixes (the
  // fields of a row already fit their widths).
  CountryList list;
  std::string identity;
  // Of 150 bytes, the rows at 0 and 68 are read and the last 14 are left over.
  for (std::size_t off = 0; off + kCountryEntrySize <= bytes.size(); off += kCountryEntrySize) {
    const ConstByteSpan row = bytes.subspan(off, kCountryEntrySize);
    const CountryRowView view = ViewCountryEntry(row);
    IdentityKeyInto(identity, view);
    auto it = list.byIdentity_.find(identity);
    if (it == list.byIdentity_.end()) {
      list.AppendCountry(DecodeCountryEntry(row), identity);
    } else {
      list.countries_[it->second].ranges.push_back(
          {std::string(view.prefixFrom), std::string(view.prefixTo)});
      // This branch bypasses AddRow, so it has to mark the index itself.
      list.indexStale_ = true;
    }
  }
  return list;
}

bool SaveCountryList(const CountryList& list, const std::string& dir) {
  return WriteFileAtomically(ResolvePath(dir, kCountryFileName), EncodeCountryList(list));
}

}  // namespace kelvo

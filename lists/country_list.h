// The country list in memory: countries in file order, each with its prefix
// ranges in order, plus the indexes that make the lookups fast without
// changing their order of results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lists/country_entry.h"
#include "platform/notifier.h"

namespace kelvo {

struct PrefixRange {
  std::string from;
  std::string to;
  bool operator==(const PrefixRange&) const = default;
};

struct Country : CountryFields {
  std::vector<PrefixRange> ranges;
};

// One range that contains a key: the country (by position in the list) and
// the range within it.
struct RangeHit {
  std::size_t country;
  std::size_t range;
};

// Countries are only ever appended, never removed, so positions stay valid
// for the whole run. The list's end node is implicit: Countries() holds the
// real countries only.
class CountryList {
 public:
  const std::vector<Country>& Countries() const { return countries_; }
  bool Empty() const { return countries_.empty(); }

  // Fields are kept cut to their widths, as the file stores them.
  // Adds a row read from the file: its range joins the first country whose
  // name, continent, CQ zone, ITU zone and region equal the row's; otherwise
  // the row starts a new country at the end.
  void AddRow(const CountryEntry& row);
  void AddRow(CountryEntry&& row);
  // Adds the entry as a new country with its one range, even when a country
  // of the same name exists.
  void AddCountry(const CountryEntry& entry);

  // The row of a country with one of its ranges.
  CountryEntry Row(std::size_t country, std::size_t range) const;
  // The country's fields with empty prefixes.
  CountryEntry Entry(std::size_t country) const;

  // Every range with from <= key <= to, in list order (countries in order,
  // ranges of each in order). The key has at most four characters. Strings compare byte by byte, a
  // proper prefix sorting first.
  std::vector<RangeHit> RangesContaining(std::string_view key) const;

  // Position of the first country with this name and zone texts, or npos.
  std::size_t FindByNameAndZones(std::string_view name, std::string_view cqZone,
                                 std::string_view ituZone) const;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  void AppendCountry(const CountryEntry& entry);
  // `identity`: the entry's key in byIdentity_.
  void AppendCountry(const CountryEntry& entry, std::string identity);
  void BuildRangeIndex() const;
  friend CountryList DecodeCountryList(ConstByteSpan bytes);

  std::vector<Country> countries_;
  // (name, continent, CQ, ITU, region) -> country, for merging rows on load.
  std::unordered_map<std::string, std::size_t> byIdentity_;
  // (name, CQ, ITU) -> first such country.
  std::unordered_map<std::string, std::size_t> byNameAndZones_;

  // Elementary pieces of the key space between range ends, each with the
  // ranges that cover it in list order. Rebuilt on the first lookup after a
  // change.
  mutable bool indexStale_ = true;
  mutable std::vector<std::uint64_t> pieceStarts_;
  mutable std::vector<std::uint32_t> pieceFirstHit_;  // one more than pieces
  mutable std::vector<RangeHit> pieceHits_;
};

// Order-preserving number of a string of at most four bytes: a < b as
// strings (a proper prefix first) exactly when Pack(a) < Pack(b).
std::uint64_t PackPrefixKey(std::string_view s);

// The list a file's bytes hold; a short last row is ignored.
CountryList DecodeCountryList(ConstByteSpan bytes);

// Loads ProgramDirectory + "DXCC.LST" (dir empty or ending in "/"). A
// missing file is reported and leaves the list empty; a short last row is
// ignored.
CountryList LoadCountryList(const std::string& dir, Notifier& notifier);

// Rewrites the whole file from the list; a crash leaves either the old file
// or the new one. False when it could not be written.
bool SaveCountryList(const CountryList& list, const std::string& dir);

// The file's bytes for the list (one row per range).
std::vector<std::uint8_t> EncodeCountryList(const CountryList& list);

}  // namespace kelvo

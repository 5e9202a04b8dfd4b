// One row of the country list file and the unit of every lookup result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/bytes.h"

namespace kelvo {

constexpr std::size_t kCountryEntrySize = 68;

// Field widths (characters) of the ShortStr fields of a row.
constexpr std::size_t kPrefixWidth = 4;
constexpr std::size_t kCountryNameWidth = 21;
constexpr std::size_t kRegionWidth = 13;
constexpr std::size_t kContinentWidth = 2;
constexpr std::size_t kZoneWidth = 2;
constexpr std::size_t kLatitudeWidth = 5;
constexpr std::size_t kLongitudeWidth = 6;

// What a country is, apart from its prefixes: shared by a row of the file
// (CountryEntry) and a country of the list with all its ranges (Country).
struct CountryFields {
  std::string name;
  std::string region;
  std::string continent;
  std::string ituZone;
  std::string cqZone;
  std::string latitude;
  std::string longitude;

  bool operator==(const CountryFields&) const = default;
};

// One row: a country with one prefix range. The constructor takes the
// fields in the order of the row, prefixes first (a brace list over the
// base class would fill the country's fields first instead).
struct CountryEntry : CountryFields {
  std::string prefixFrom;
  std::string prefixTo;

  CountryEntry() = default;
  CountryEntry(std::string from, std::string to, std::string name, std::string region,
               std::string continent, std::string ituZone, std::string cqZone, std::string latitude,
               std::string longitude)
      : CountryFields{std::move(name),     std::move(region), std::move(continent),
                      std::move(ituZone),  std::move(cqZone), std::move(latitude),
                      std::move(longitude)},
        prefixFrom(std::move(from)),
        prefixTo(std::move(to)) {}

  bool operator==(const CountryEntry&) const = default;
};

// Reads a 68-byte row; a length byte beyond its field reads as the full width.
CountryEntry DecodeCountryEntry(ConstByteSpan row);
// The same fields viewed in the row's bytes (valid while they are).
struct CountryRowView {
  std::string_view prefixFrom, prefixTo, name, region, continent, ituZone, cqZone, latitude,
      longitude;
};
CountryRowView ViewCountryEntry(ConstByteSpan row);
// Writes a 68-byte row: fields cut to their widths, unused bytes zero.
void EncodeCountryEntry(const CountryEntry& entry, ByteSpan row);

// A candidate slot that holds no country.
CountryEntry ResetCandidateEntry();
// The current country before any lookup of a new contact.
CountryEntry ResetCurrentCountry();

// Copies what a lookup result takes from a country (everything but the
// prefixes, which the result keeps).
inline void CopyCountryFields(const CountryEntry& from, CountryEntry& to) {
  static_cast<CountryFields&>(to) = from;
}

}  // namespace kelvo

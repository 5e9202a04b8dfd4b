// One row of the country list file and the unit of every lookup result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

struct CountryEntry {
  std::string prefixFrom;
  std::string prefixTo;
  std::string name;
  std::string region;
  std::string continent;
  std::string ituZone;
  std::string cqZone;
  std::string latitude;
  std::string longitude;

  bool operator==(const CountryEntry&) const = default;
};

// Reads a 68-byte row; a length byte beyond its field reads as the full width.
CountryEntry DecodeCountryEntry(ConstByteSpan row);
// Writes a 68-byte row: fields cut to their widths, unused bytes zero.
void EncodeCountryEntry(const CountryEntry& entry, ByteSpan row);

// A candidate slot that holds no country.
CountryEntry ResetCandidateEntry();
// The current country before any lookup of a new contact.
CountryEntry ResetCurrentCountry();

// Copies what a lookup result takes from a country (everything but the
// prefixes, which the result keeps).
void CopyCountryFields(const CountryEntry& from, CountryEntry& to);

}  // namespace kelvo

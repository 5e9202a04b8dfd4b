/*
 * Converts between a fixed 68-byte row and a CountryEntry, and supplies the placeholder entries
 * used when no country is known. Decoding and encoding share one table of offsets and the widths
 * of the header, so a layout change must be made once there and holds for both directions.
 */
#include "lists/country_entry.h"

#include <algorithm>

namespace kelvo {
namespace {

// Each field takes its width plus one length byte, so every offset is the previous one plus width
// + 1: the name at 10 with 21 characters puts the region at 32. The last field, at 61 with 6
// characters, ends at 68, the row size.
constexpr std::size_t kOffPrefixFrom = 0;
constexpr std::size_t kOffPrefixTo = 5;
constexpr std::size_t kOffName = 10;
constexpr std::size_t kOffRegion = 32;
constexpr std::size_t kOffContinent = 46;
constexpr std::size_t kOffItu = 49;
constexpr std::size_t kOffCq = 52;
constexpr std::size_t kOffLatitude = 55;
constexpr std::size_t kOffLongitude = 61;

}  // namespace

CountryEntry DecodeCountryEntry(ConstByteSpan row) {
  CountryEntry e;
  e.prefixFrom = GetShortStr(row, kOffPrefixFrom, kPrefixWidth);
  e.prefixTo = GetShortStr(row, kOffPrefixTo, kPrefixWidth);
  e.name = GetShortStr(row, kOffName, kCountryNameWidth);
  e.region = GetShortStr(row, kOffRegion, kRegionWidth);
  e.continent = GetShortStr(row, kOffContinent, kContinentWidth);
  e.ituZone = GetShortStr(row, kOffItu, kZoneWidth);
  e.cqZone = GetShortStr(row, kOffCq, kZoneWidth);
  e.latitude = GetShortStr(row, kOffLatitude, kLatitudeWidth);
  e.longitude = GetShortStr(row, kOffLongitude, kLongitudeWidth);
  return e;
}

void EncodeCountryEntry(const CountryEntry& e, ByteSpan row) {
  // EncodeCountryList reuses one buffer for all rows, so bytes of a longer earlier text must not
  // remain behind a shorter one. The row must hold at least kCountryEntrySize bytes.
  std::fill(row.begin(), row.begin() + kCountryEntrySize, std::uint8_t{0});
  PutShortStr(row, kOffPrefixFrom, kPrefixWidth, e.prefixFrom);
  PutShortStr(row, kOffPrefixTo, kPrefixWidth, e.prefixTo);
  PutShortStr(row, kOffName, kCountryNameWidth, e.name);
  PutShortStr(row, kOffRegion, kRegionWidth, e.region);
  PutShortStr(row, kOffContinent, kContinentWidth, e.continent);
  PutShortStr(row, kOffItu, kZoneWidth, e.ituZone);
  PutShortStr(row, kOffCq, kZoneWidth, e.cqZone);
  PutShortStr(row, kOffLatitude, kLatitudeWidth, e.latitude);
  PutShortStr(row, kOffLongitude, kLongitudeWidth, e.longitude);
}

// Prefixes, region, latitude and longitude stay empty.
CountryEntry ResetCandidateEntry() {
  CountryEntry e;
  e.name = "Unknown Country";
  e.continent = "**";
  e.ituZone = "**";
  e.cqZone = "**";
  return e;
}

CountryEntry ResetCurrentCountry() {
  CountryEntry e = ResetCandidateEntry();
  e.latitude = "0.1";
  e.longitude = "0.1";
  return e;
}

}  // namespace kelvo

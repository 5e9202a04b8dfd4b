/*
 * Translates between the 68-byte rows of the country file and CountryEntry. Each field is a length
 * byte followed by its characters. ViewCountryEntry finds the fields by their offsets,
 * DecodeCountryEntry copies those views into strings, and EncodeCountryEntry writes by the same
 * offsets, so a layout change has to reach both directions.
 */
#include "lists/country_entry.h"

#include <algorithm>

namespace kelvo {
namespace {

// Each offset is the previous one plus a length byte plus the field's width: the name at 10 puts
// the region at 10 + 1 + 21 = 32, and the longitude at 61 ends the row at 61 + 1 + 6 = 68. ITU
// stands before CQ here.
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

CountryRowView ViewCountryEntry(ConstByteSpan row) {
  auto view = [&](std::size_t off, std::size_t width) {
    // A length byte of 200 in a prefix field gives 4, so the view cannot run into the next field.
    const std::size_t len = std::min<std::size_t>(row[off], width);
    return std::string_view(reinterpret_cast<const char*>(row.data() + off + 1), len);
  };
  return {view(kOffPrefixFrom, kPrefixWidth),
          view(kOffPrefixTo, kPrefixWidth),
          view(kOffName, kCountryNameWidth),
          view(kOffRegion, kRegionWidth),
          view(kOffContinent, kContinentWidth),
          view(kOffItu, kZoneWidth),
          view(kOffCq, kZoneWidth),
          view(kOffLatitude, kLatitudeWidth),
          view(kOffLongitude, kLongitudeWidth)};
}

CountryEntry DecodeCountryEntry(ConstByteSpan row) {
  const CountryRowView v = ViewCountryEntry(row);
  return CountryEntry(std::string(v.prefixFrom), std::string(v.prefixTo), std::string(v.name),
                      std::string(v.region), std::string(v.continent), std::string(v.ituZone),
                      std::string(v.cqZone), std::string(v.latitude), std::string(v.longitude));
}

void EncodeCountryEntry(const CountryEntry& e, ByteSpan row) {
  // EncodeCountryList passes the same buffer for each row, so the previous row's bytes have to go
  // first.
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

/*
 * Decides whether an entered country may join the list. The prefixes are ordered and padded in the
 * entry itself, then each field gets a text mark, and those marks serve both as the verdict and as
 * the body of the error message.
 */
#include "lists/new_country_check.h"

#include <array>
#include <string_view>

#include "lists/country_lookup.h"
#include "setup/decimal_text.h"

namespace kelvo {

namespace {

constexpr const char* kOk = "OK   ";
constexpr const char* kError = "Error";

std::string Mark(bool error) { return error ? kError : kOk; }

bool ZoneInRange(const std::string& zone, double highest) {
  double v = DecimalValue(zone);
  return v >= 1 && v <= highest;
}

// Compares text, not value: the prefilled "0.0" is refused, while "0.00" passes.
bool BadPosition(const std::string& text) {
  return text.empty() || text == "0.0" || text[0] == ' ';
}

bool KnownContinent(const std::string& c) {
  constexpr std::array<std::string_view, 7> kContinents = {"AF", "AN", "AS", "EU",
                                                           "NA", "OC", "SA"};
  for (std::string_view k : kContinents)
    if (c == k) return true;
  return false;
}

}  // namespace

bool NewCountryCheck::Passed() const {
  for (const std::string* m :
       {&pref1, &pref2, &country, &continent, &cqZone, &ituZone, &latitude, &longitude})
    if (*m != kOk) return false;
  return true;
}

std::string NewCountryCheck::Message() const {
  return "Can Not Update DX Country List! ~~The Following are in Error!~~  Pref 1: " + pref1 +
         "      Pref 2: " + pref2 + "~~ Country: " + country + "   Continent: " + continent +
         "~~ Zone QC: " + cqZone + "    Zone ITU: " + ituZone + "~~Latitude: " + latitude +
         "   Longitude: " + longitude + "~~";
}

NewCountryCheck CheckNewCountryFields(CountryEntry& e) {
  // The exchange must precede the padding, which adds zeros to one side and Z to the other: "SQ",
  // "SP" becomes "SP00", "SQZZ".
  if (e.prefixTo < e.prefixFrom) std::swap(e.prefixFrom, e.prefixTo);
  PadRange(e.prefixFrom, e.prefixTo);

  NewCountryCheck c;
  // Padding turns an empty prefix into "00" and an entered "00" into "0000", so both are caught
  // here.
  c.pref1 = Mark(e.prefixFrom == "00" || e.prefixFrom == "0000");
  c.pref2 = Mark(e.prefixTo == "ZZ" || e.prefixFrom == "0000");
  c.country = Mark(e.name == "UnKnown Country" || e.name.size() < 3 || e.name[0] == ' ');
  c.continent = Mark(!KnownContinent(e.continent));
  c.cqZone = Mark(!ZoneInRange(e.cqZone, 40));
  c.ituZone = Mark(!ZoneInRange(e.ituZone, 90));
  c.latitude = Mark(BadPosition(e.latitude));
  c.longitude = Mark(BadPosition(e.longitude));
  return c;
}

}  // namespace kelvo

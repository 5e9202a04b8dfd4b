// The test a new country passes before it joins the country list, free of
// views: the prefixes are put in order and padded, then every field is
// marked "OK   " or "Error".
#pragma once

#include <string>

#include "lists/country_entry.h"

namespace kelvo {

struct NewCountryCheck {
  // Each "OK   " (OK and three blanks) or "Error".
  std::string pref1;
  std::string pref2;
  std::string country;
  std::string continent;
  std::string cqZone;
  std::string ituZone;
  std::string latitude;
  std::string longitude;

  bool Passed() const;
  // The text of the "ERROR!" message that lists every field's mark.
  std::string Message() const;
};

// Exchanges the prefixes when "to" sorts before "from", pads them (Q, Q
// becomes Q00, QZZ), and marks each field. The entry keeps the exchanged
// and padded prefixes whether or not the check passes.
NewCountryCheck CheckNewCountryFields(CountryEntry& entry);

}  // namespace kelvo

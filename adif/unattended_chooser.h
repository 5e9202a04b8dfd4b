// The country lookup's questions answered without an operator (the
// command-line tool): no country is added and none of several candidates is
// taken, so the contact gets the New Country prefill ("UnKnown Country",
// zones "00"), as when the operator leaves the New Country dialog with Esc.
#pragma once

#include "lists/country_lookup.h"

namespace kelvo {

class UnattendedChooser : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates&) override {
    ++asked;
    return kNoCountryChosen;
  }
  bool AddCountry(const std::string&, CountryEntry&) override {
    ++asked;
    return false;
  }
  long asked = 0;  // questions that went unanswered
};

}  // namespace kelvo

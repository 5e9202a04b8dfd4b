// The country list entry an ADIF record names by its DXCC number or its
// COUNTRY, before the prefix lookup of its call is asked. A DXCC number
// decides alone and is never traded for another entity: with no list row
// for it the record names no country at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "adif/dxcc_numbers.h"
#include "lists/country_list.h"

namespace kelvo {

struct NamedCountry {
  // The entry, nullptr when the record names none the list holds.
  const CountryFields* entry = nullptr;
  // The record's DXCC number has no row in the country list: the contact
  // gets no country (not the prefix lookup's, which may be another entity).
  bool unlistedDxcc = false;
};

class RecordCountries {
 public:
  RecordCountries(const CountryList& countries, const DxccNumbers& dxcc)
      : countries_(countries), dxcc_(dxcc) {}

  // `country` in the logbook's characters, the zones as two digits or
  // empty, `dxcc` 0 when absent. By the DXCC number: its entity's entry with
  // the record's zones, else the one the call's prefix finds among that
  // entity's, else its first. Without a number: COUNTRY with the zones,
  // else COUNTRY's entry as above. What a key finds is remembered.
  NamedCountry Find(std::string_view call, const std::string& country, const std::string& cqZone,
                    const std::string& ituZone, int dxcc);

 private:
  std::size_t EntryOf(std::string_view call, const std::string& name, const std::string& cqZone,
                      const std::string& ituZone) const;

  const CountryList& countries_;
  const DxccNumbers& dxcc_;
  // What each key found, a miss as nullopt; emptied when the list grows
  // (a country the operator adds may turn a miss into a hit).
  std::unordered_map<std::string, std::optional<CountryFields>> found_;
  std::size_t listSize_ = 0;
  std::string key_;
};

}  // namespace kelvo

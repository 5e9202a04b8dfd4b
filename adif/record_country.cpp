#include "adif/record_country.h"

#include <algorithm>

#include "lists/country_lookup.h"
#include "platform/bytes.h"

namespace kelvo {

std::size_t RecordCountries::EntryOf(std::string_view call, const std::string& name,
                                     const std::string& cqZone, const std::string& ituZone) const {
  if (!cqZone.empty() && !ituZone.empty()) {
    const std::size_t hit = countries_.FindByNameAndZones(name, cqZone, ituZone);
    if (hit != CountryList::npos) return hit;
  }
  // The entity's entry that the call's prefix finds (its zones), without
  // asking anyone.
  CountryCandidates candidates;
  const std::size_t found = FindCandidates(countries_, LookupKey(call), candidates);
  for (std::size_t i = 0; i < std::min(found, kCandidateSlots); ++i)
    if (candidates.slots[i].name == name) {
      const CountryEntry& c = candidates.slots[i];
      const std::size_t hit = countries_.FindByNameAndZones(c.name, c.cqZone, c.ituZone);
      if (hit != CountryList::npos) return hit;
    }
  // Else the first entry of the name, in any case.
  const std::string wanted = UpperCased(name);
  const auto& all = countries_.Countries();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].name == name) return i;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (UpperCased(all[i].name) == wanted) return i;
  return CountryList::npos;
}

NamedCountry RecordCountries::Find(std::string_view call, const std::string& country,
                                   const std::string& cqZone, const std::string& ituZone,
                                   int dxcc) {
  NamedCountry named;
  // Without the numbers file no number can be read.
  if (dxcc_.Empty()) dxcc = 0;
  const std::string byNumber = dxcc > 0 ? dxcc_.NameOf(dxcc) : std::string();
  const std::string& name = dxcc > 0 ? byNumber : country;
  if (name.empty()) {
    named.unlistedDxcc = dxcc > 0;
    return named;
  }
  // The prefix decides among an entity's entries only when the record
  // gives no zones, so the call is part of the key then alone.
  key_.assign(name);
  key_ += '\0';
  key_ += cqZone;
  key_ += '\0';
  key_ += ituZone;
  if (cqZone.empty() || ituZone.empty()) {
    key_ += '\0';
    key_ += LookupKey(call);
  }
  if (countries_.Countries().size() != listSize_) {
    found_.clear();
    listSize_ = countries_.Countries().size();
  }
  auto known = found_.find(key_);
  if (known == found_.end()) {
    // Bounded: a file of ever new names cannot make it grow with the file.
    if (found_.size() >= 65536) found_.clear();
    const std::size_t hit = EntryOf(call, name, cqZone, ituZone);
    std::optional<CountryFields> entry;
    if (hit != CountryList::npos) entry = static_cast<const CountryFields&>(countries_.Entry(hit));
    known = found_.emplace(key_, std::move(entry)).first;
  }
  if (known->second)
    named.entry = &*known->second;
  else
    named.unlistedDxcc = dxcc > 0;
  return named;
}

}  // namespace kelvo

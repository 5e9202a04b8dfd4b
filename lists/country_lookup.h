// Prefix and name lookups over the country list. All lookup state lives in
// structs the caller owns: the entry dialog has its own, merge and the
// statistics theirs.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "lists/country_entry.h"
#include "lists/country_list.h"

namespace kelvo {

constexpr std::size_t kCandidateSlots = 8;
constexpr std::size_t kLastKeyWidth = 13;
constexpr std::size_t kNoCountryChosen = 0;

// The countries a prefix lookup found. count may exceed the slots: matches
// beyond the eighth are counted but not stored.
struct CountryCandidates {
  std::array<CountryEntry, kCandidateSlots> slots;
  std::size_t count = 1;

  CountryCandidates() { Reset(); }
  // Every slot holds no country; count 1.
  void Reset();
};

// The result of the last lookup and what decides whether the next one runs.
struct CountryLookupState {
  CountryEntry current = ResetCurrentCountry();
  bool found = false;
  std::string lastKey;  // at most 13 characters

  // The state of a new contact: no country, no key, not found.
  void Reset();
};

// How a lookup asks the operator. The program answers with the Country
// Select and New Country dialogs; tools and tests answer without a screen.
class CountryChooser {
 public:
  virtual ~CountryChooser() = default;
  // Several countries match: returns the chosen slot, 1 up to the number
  // of stored candidates, or kNoCountryChosen when a chooser that cannot ask
  // takes none of them (the result is then as when no country matched and
  // none was added).
  virtual std::size_t ChooseCountry(const CountryCandidates& candidates) = 0;
  // Nothing matches: `slot` holds the prefill for the key (see
  // PrefillNewCountry). Returns true when the operator added a country; the
  // slot then holds what becomes the result.
  virtual bool AddCountry(const std::string& key, CountryEntry& slot) = 0;
};

// The lookup key of a call: its first four characters, the first "/"
// among them replaced by "3".
std::string LookupKey(std::string_view call);

// Fills the candidates with every country whose range contains the key, in
// list order, and returns how many there are (which may exceed the slots).
// Each stored slot carries the matching range as its prefixes.
std::size_t FindCandidates(const CountryList& list, std::string_view key,
                           CountryCandidates& candidates);

// Looks up the call's country by prefix into state.current, asking the
// chooser when several or no countries match. A call whose key equals the
// first four characters of the last key is not looked up again.
void LookupByPrefix(const CountryList& list, std::string_view call, CountryLookupState& state,
                    CountryCandidates& candidates, CountryChooser& chooser);

// Looks up the first country with exactly this name and these zone texts;
// without one, falls back to the prefix lookup of the call. The last key
// becomes the call either way.
void LookupByName(const CountryList& list, std::string_view call, std::string_view name,
                  std::string_view cqZone, std::string_view ituZone, CountryLookupState& state,
                  CountryCandidates& candidates, CountryChooser& chooser);

// What the New Country dialog suggests for a key: "UnKnown Country", zones
// "00", position "0.0", and, for a key of more than two characters with a
// digit at its second character or later, both prefixes up to that digit.
CountryEntry PrefillNewCountry(std::string_view key);

// Pads an entered range so that short prefixes cover every call that begins
// with them: Q, Q becomes Q00, QZZ; QX, QX becomes QX00, QXZZ.
void PadRange(std::string& from, std::string& to);

}  // namespace kelvo

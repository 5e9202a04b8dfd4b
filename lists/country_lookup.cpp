/*
 * Finds the country of a call by its leading characters or by an exact name with zone texts. The
 * prefix path cuts the call to a short key, collects the ranges that contain it, lets the chooser
 * settle the case of none or several, and copies one candidate slot into the caller's state. The
 * name path falls back to it when no entry matches.
 */
#include "lists/country_lookup.h"

#include <algorithm>

namespace kelvo {

void CountryCandidates::Reset() {
  slots.fill(ResetCandidateEntry());
  count = 1;
}

void CountryLookupState::Reset() {
  current = ResetCurrentCountry();
  found = false;
  lastKey.clear();
}

std::string LookupKey(std::string_view call) {
  std::string key(call.substr(0, kPrefixWidth));
  auto slash = key.find('/');
  // Only a slash inside the key matters: "G/W1AB" gives "G3W1", while "SP5A/P" gives "SP5A".
  if (slash != std::string::npos) key[slash] = '3';
  return key;
}

std::size_t FindCandidates(const CountryList& list, std::string_view key,
                           CountryCandidates& candidates) {
  candidates.Reset();
  std::vector<RangeHit> hits = list.RangesContaining(key);
  std::size_t stored = std::min(hits.size(), kCandidateSlots);
  for (std::size_t i = 0; i < stored; ++i)
    candidates.slots[i] = list.Row(hits[i].country, hits[i].range);
  candidates.count = hits.size();
  return hits.size();
}

void LookupByPrefix(const CountryList& list, std::string_view call, CountryLookupState& state,
                    CountryCandidates& candidates, CountryChooser& chooser) {
  std::string key = LookupKey(call);
  // With an unchanged key the state and candidates stay as they are, and the operator is not asked
  // again.
  if (state.lastKey.substr(0, kPrefixWidth) == key) return;
  state.found = false;
  std::size_t count = FindCandidates(list, key, candidates);
  if (count > 0) state.found = true;
  std::size_t chosen = 1;
  if (count == 0) {
    // Slot 0 is copied into the state whatever the chooser answers, because chosen stays 1; the
    // answer decides only the found flag.
    candidates.slots[0] = PrefillNewCountry(key);
    state.found = chooser.AddCountry(key, candidates.slots[0]);
    candidates.count = 1;
  } else if (count > 1) {
    std::size_t stored = std::min(count, kCandidateSlots);
    std::size_t answer = chooser.ChooseCountry(candidates);
    if (answer == kNoCountryChosen) {
      candidates.slots[0] = PrefillNewCountry(key);
      candidates.count = 1;
      state.found = false;
    } else {
      // Keeps the slot index below within the stored entries: ten matches store eight, so an
      // answer of 9 becomes 8.
      chosen = std::clamp<std::size_t>(answer, 1, stored);
      candidates.count = chosen;
    }
  }
  CopyCountryFields(candidates.slots[chosen - 1], state.current);
  state.lastKey = key;
}

void LookupByName(const CountryList& list, std::string_view call, std::string_view name,
                  std::string_view cqZone, std::string_view ituZone, CountryLookupState& state,
                  CountryCandidates& candidates, CountryChooser& chooser) {
  state.found = false;
  candidates.count = 0;
  std::size_t hit = list.FindByNameAndZones(name, cqZone, ituZone);
  if (hit != CountryList::npos) {
    candidates.count = 1;
    CopyCountryFields(list.Entry(hit), state.current);
    state.found = true;
  } else {
    LookupByPrefix(list, call, state, candidates, chooser);
  }
  state.lastKey = std::string(call.substr(0, kLastKeyWidth));
}

CountryEntry PrefillNewCountry(std::string_view key) {
  CountryEntry e;
  e.name = "UnKnown Country";
  e.continent = "**";
  e.ituZone = "00";
  e.cqZone = "00";
  e.latitude = "0.0";
  e.longitude = "0.0";
  if (key.size() > 2) {
    for (std::size_t i = 1; i < key.size(); ++i) {
      if (key[i] >= '0' && key[i] <= '9') {
        e.prefixFrom = e.prefixTo = std::string(key.substr(0, i + 1));
        break;
      }
    }
  }
  return e;
}

void PadRange(std::string& from, std::string& to) {
  // Each side gains at most two characters: an empty range ends as "00" and "ZZ", and "SP5"
  // becomes "SP50" and "SP5Z".
  if (from.size() < 3) from += '0';
  if (to.size() < 3) to += 'Z';
  if (from.size() < 4) from += '0';
  if (to.size() < 4) to += 'Z';
}

}  // namespace kelvo

/*
 * Completes a typed prefix to a call, looks it up and hands back the counters of the country
 * found.
 */
#include "stats/country_search.h"

namespace kelvo::stats {

std::string CountrySearchCall(std::string_view text) {
  std::string call(text);
  // "JA" becomes "JA3AA", while a text of four characters is looked up unchanged.
  if (call.size() < 4) call += "3AA";
  return call;
}

CountryCounts& SelectSearchedCountry(std::string_view text, const CountryList& countries,
                                     CountryLookupState& lookup, CountryCandidates& candidates,
                                     CountryChooser& chooser, LogSummary& summary) {
  LookupByPrefix(countries, CountrySearchCall(text), lookup, candidates, chooser);
  return summary.FindOrAddCountryCounts(lookup.current.name, lookup.current.continent);
}

}  // namespace kelvo::stats

// The country search of the country statistics: an entered prefix becomes
// a call inside that prefix's range, is looked up, and the country's
// counters become the current country counts.
#pragma once

#include <string>
#include <string_view>

#include "lists/country_lookup.h"
#include "summary/log_summary.h"

namespace kelvo::stats {

// A text shorter than four characters gets "3AA" appended, so that a bare
// prefix reads as a call inside its range.
std::string CountrySearchCall(std::string_view text);

// Looks the text up (asking the chooser when several or no countries match)
// and makes the country's node, appended empty when it has none yet, the
// current country counts. Returns that node.
CountryCounts& SelectSearchedCountry(std::string_view text, const CountryList& countries,
                                     CountryLookupState& lookup, CountryCandidates& candidates,
                                     CountryChooser& chooser, LogSummary& summary);

}  // namespace kelvo::stats

// The country award lists: per listed country the bands it was worked or
// confirmed on for one mode selection, and the alphabetical sort of the
// worked-countries list the lists follow.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/selections.h"
#include "summary/log_summary.h"

namespace kelvo::stats {

// The continent filter that lets every country take part.
inline constexpr std::string_view kEveryContinent = "DX";

struct AwardLine {
  std::string country;           // the first fifteen characters of the name
  std::array<char, 13> marks{};  // band k at k - 1: 'C', 'W' or '-'
};

struct AwardList {
  std::vector<AwardLine> lines;
  std::int32_t worked = 0;  // the number of lines
  std::int32_t confirmed = 0;
};

// A country takes part when the filter is "DX" or its continent code equals
// the filter; it is listed when worked inside the mode selection.
AwardList BuildAwardList(const LogSummary& summary, std::string_view filter, int mode);

// The first line of the next page of twelve, for a list of `lineCount`
// lines shown from line `first` (1-based).
int NextAwardPage(int first, int lineCount);

// Sorts the country list by name in place (selection sort, byte-wise, the
// earliest of equal names staying first) by exchanging node contents.
void SortCountryList(LogSummary& summary);

}  // namespace kelvo::stats

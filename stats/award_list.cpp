/*
 * Condenses the countries' band counters into award marks, pages through the lines and sorts the
 * countries. Lines follow the order of the summary's country list, so SortCountryList must run
 * before BuildAwardList for an alphabetical result.
 */
#include "stats/award_list.h"

namespace kelvo::stats {

constexpr int kAwardPageLines = 12;
constexpr std::size_t kAwardCountryWidth = 15;

AwardList BuildAwardList(const LogSummary& summary, std::string_view filter, int mode) {
  AwardList list;
  for (const CountryCounts& node : summary.Countries()) {
    if (filter != kEveryContinent && node.continent != filter) continue;
    AwardLine line;
    line.country = node.name.substr(0, kAwardCountryWidth);
    bool worked = false;
    bool confirmed = false;
    for (int b = 1; b <= kSummaryBands; ++b) {
      char mark = '-';
      for (int m = FirstMode(mode); m <= LastMode(mode); ++m) {
        const CountPair& p = node.counts.At(m, b);
        if (p.worked != 0) {
          worked = true;
          if (mark == '-') mark = 'W';
        }
        // Confirmed overwrites any mark while worked replaces only a dash, so a C from one mode
        // survives a W from a later one.
        if (p.confirmed != 0) {
          confirmed = true;
          mark = 'C';
        }
      }
      line.marks[static_cast<std::size_t>(b - 1)] = mark;
    }
    if (worked) {
      list.lines.push_back(std::move(line));
      ++list.worked;
    }
    if (confirmed) ++list.confirmed;
  }
  return list;
}

int NextAwardPage(int first, int lineCount) {
  if (lineCount <= kAwardPageLines) return 1;
  if (first + kAwardPageLines - 1 >= lineCount) return 1;
  const int next = first + kAwardPageLines;
  // The last page is pulled back to stay full: 30 lines give pages starting at 1, 13 and 19, then
  // 1 again.
  if (next + kAwardPageLines - 1 > lineCount) return lineCount - kAwardPageLines + 1;
  return next;
}

void SortCountryList(LogSummary& summary) {
  const std::size_t n = summary.Countries().size();
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t smallest = i;
    for (std::size_t j = i + 1; j < n; ++j)
      if (summary.Countries()[j].name < summary.Countries()[smallest].name) smallest = j;
    if (smallest != i) summary.SwapCountries(i, smallest);
  }
}

}  // namespace kelvo::stats

/*
 * Keeps the countries in a vector whose order is the list order, with a name index beside it for
 * searching. Searches and additions go through the index, which swaps only mark as stale and the
 * next search rebuilds. The current country is stored as a position, not a pointer, so it survives
 * growth of the vector.
 */
#include "summary/log_summary.h"

#include <algorithm>
#include <utility>

namespace kelvo {

LogSummary::LogSummary() : zones_(std::make_unique<ZoneCounts>()) {}

void LogSummary::Reindex() const {
  byName_.clear();
  // Going upwards lets a later node overwrite an earlier one of the same name, so the last one
  // wins.
  for (std::size_t i = 0; i < countries_.size(); ++i) byName_[countries_[i].name] = i;
  indexStale_ = false;
}

std::size_t LogSummary::FindCountryNode(std::string_view name) const {
  if (indexStale_) Reindex();
  // Stored names are cut to this width, so the key must be cut too or a longer name would never
  // match.
  auto hit = byName_.find(name.substr(0, kCountsNameWidth));
  return hit == byName_.end() ? kNone : hit->second;
}

std::size_t LogSummary::FindOrAddCountryNode(std::string_view name, std::string_view continent) {
  std::size_t found = FindCountryNode(name);
  if (found != kNone) return found;
  CountryCounts node;
  node.name = std::string(name.substr(0, kCountsNameWidth));
  node.continent = std::string(continent.substr(0, kCountsContinentWidth));
  AppendCountry(std::move(node));
  return countries_.size() - 1;
}

CountryCounts& LogSummary::FindOrAddCountryCounts(std::string_view name,
                                                  std::string_view continent) {
  current_ = FindOrAddCountryNode(name, continent);
  // The reference holds only until another country is appended, which may move the vector's
  // contents.
  return countries_[current_];
}

CountryCounts* LogSummary::CurrentCountryCounts() {
  // kNone is the largest index value, so this one test also covers having no current country.
  return current_ < countries_.size() ? &countries_[current_] : nullptr;
}

const CountryCounts* LogSummary::CurrentCountryCounts() const {
  return current_ < countries_.size() ? &countries_[current_] : nullptr;
}

void LogSummary::SwapCountries(std::size_t i, std::size_t j) {
  if (i == j) return;
  std::swap(countries_[i], countries_[j]);
  // Sorting may swap many times; marking the index costs one rebuild at the next search instead of
  // one per swap.
  indexStale_ = true;
}

void LogSummary::AppendCountry(CountryCounts node) {
  node.name.resize(std::min(node.name.size(), kCountsNameWidth));
  node.continent.resize(std::min(node.continent.size(), kCountsContinentWidth));
  countries_.push_back(std::move(node));
  // A stale index can be skipped, as the rebuild will pick this node up.
  if (!indexStale_) byName_[countries_.back().name] = countries_.size() - 1;
}

void LogSummary::Clear() {
  countries_.clear();
  byName_.clear();
  indexStale_ = false;
  *zones_ = ZoneCounts{};
  current_ = kNone;
}

}  // namespace kelvo

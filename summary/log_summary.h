// The statistics of the open logbook: the worked countries in list order,
// the zone tables and the current country counts (the node picked by the
// last FindOrAddCountryCounts). The caller owns one LogSummary for the open
// logbook; LoadSummary fills it and SaveSummary writes and empties it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "summary/summary_counts.h"

namespace kelvo {

class LogSummary {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  LogSummary();

  // The worked countries in list order. The list behaves as one that ends
  // in an empty node: a new country takes the end node's place and a fresh
  // empty end node follows, so EndNode() is always empty and never counted.
  const std::vector<CountryCounts>& Countries() const { return countries_; }
  const CountryCounts& EndNode() const { return endNode_; }
  // Counters of node i; names and continents stay as the node was created.
  CountTable& CountsOf(std::size_t i) { return countries_[i].counts; }

  // Selects the node named `name` (cut to 21 characters) as the current
  // country counts, the last such node when the list holds several; without
  // one, appends a node with this name and continent (cut to 2) and selects
  // it. Only the name is compared. Returns the node.
  CountryCounts& FindOrAddCountryCounts(std::string_view name, std::string_view continent);
  // The same search and growth without changing the current country counts
  // (the band status pane of the entry dialog); returns the node's index.
  std::size_t FindOrAddCountryNode(std::string_view name, std::string_view continent);
  // Index of the last node named `name`, kNone when there is none.
  std::size_t FindCountryNode(std::string_view name) const;

  // Makes node i (an index FindOrAddCountryNode gave) the current country
  // counts, as FindOrAddCountryCounts of its name would.
  void SelectCountryNode(std::size_t i) { current_ = i; }

  // The node of the last FindOrAddCountryCounts, nullptr before the first.
  CountryCounts* CurrentCountryCounts();
  const CountryCounts* CurrentCountryCounts() const;
  std::size_t CurrentIndex() const { return current_; }

  // Exchanges the contents of nodes i and j and keeps the positions, as a
  // sort of the list by name does; the current country counts stays on its
  // position and so follows the contents moved there.
  void SwapCountries(std::size_t i, std::size_t j);

  // Appends a node as read from the file, even when its name is already in
  // the list (the later node then wins every search).
  void AppendCountry(CountryCounts node);

  ZoneCounts& Zones() { return *zones_; }
  const ZoneCounts& Zones() const { return *zones_; }

  // Back to an empty list (end node only), zero zones and no current node.
  void Clear();

 private:
  void Reindex() const;

  std::vector<CountryCounts> countries_;
  CountryCounts endNode_;
  std::unique_ptr<ZoneCounts> zones_;
  std::size_t current_ = kNone;
  // Name -> index of the last node with that name. Rebuilt lazily after
  // nodes were exchanged.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
  mutable bool indexStale_ = false;
};

}  // namespace kelvo

// What the status panes of the entry dialog compute and show, free of
// views: the band status of the current country, the CQ zone grid, the
// worked-before lines, the contact counter and the deleted marker.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "checks/field_checks.h"
#include "entry/entry_flags.h"
#include "lists/country_entry.h"
#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"

namespace kelvo {

// One letter per band of the current country in the current mode: "_" not
// worked, "N" the band of this contact, "W" worked, "C" confirmed.
class BandStatus {
 public:
  BandStatus() { cells_.fill('_'); }

  // The last node of this name in the statistics; without one a zero node
  // is added for it (the current country counts stays where it was).
  void SetCountry(LogSummary& summary, const std::string& name, const std::string& continent);
  // Refills the cells from the counts and sets the two country flags.
  void Recount(const LogSummary& summary, const CheckState& checks, NewFlags& flags);

  char Cell(int band) const { return cells_[static_cast<std::size_t>(band - 1)]; }
  std::size_t CountryNode() const { return countryRef_; }

  // Row 0 the title (blank unless call, country and mode hold), row 1 the
  // band names, row 2 the cells under them.
  std::array<std::string, 3> Rows(const CheckState& checks, bool found,
                                  const std::string& countryName, const BandTable& bands,
                                  const NameLists& lists) const;

 private:
  std::array<char, kBandCount> cells_;
  std::size_t countryRef_ = LogSummary::kNone;
};

// One letter per CQ zone on the current band and mode; zones 41..90 are
// kept but never used.
class ZoneGrid {
 public:
  ZoneGrid() { cells_.fill('_'); }

  // Marks the country's CQ zone "N" and every zone worked ("W") or
  // confirmed ("C") on this band and mode. A country without a CQ zone in
  // 1..40 marks nothing and gets the zone text "NA".
  void Recount(const LogSummary& summary, const CheckState& checks, CountryEntry& country);
  char Cell(int zone) const { return cells_[static_cast<std::size_t>(zone - 1)]; }

  std::array<std::string, 3> Rows(const CheckState& checks, const NameLists& lists) const;

 private:
  std::array<char, kItuZones> cells_;
};

// The four zone flags of the country's CQ and ITU zones; a zone out of range
// is always new.
void UpdateZoneFlags(const LogSummary& summary, const CheckState& checks,
                     const CountryEntry& country, NewFlags& flags);

// The two rows of the worked-before pane, each `width` wide.
std::array<std::string, 2> WorkedBeforeRows(const NewFlags& flags, const CheckState& checks,
                                            bool found, const NameLists& lists, int width);

// "QSO# ~251~ of 251 " (the part between the marks is highlighted).
std::string CounterText(std::int32_t current, std::int32_t total);

// "Deleted", or the seven frame characters it stands on.
std::string DeletedText(std::uint8_t recFlags);

}  // namespace kelvo

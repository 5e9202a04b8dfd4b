// The figures of the activity charts, from one scan of the logbook:
// contacts per year and band, contacts per mode, and the climb of the
// countries worked and confirmed over time.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "logbook/logbook_file.h"
#include "setup/band_mode_tables.h"
#include "summary/summary_counts.h"

namespace kelvo::maps {

// Band 1..13 at its index; 0 holds the contacts on no band of the table.
using BandRow = std::array<std::int64_t, kSummaryBands + 1>;

struct ClimbStep {
  int date = 0;  // yyyymmdd
  std::int32_t worked = 0;
  std::int32_t confirmed = 0;
};

struct ActivityFigures {
  std::int64_t contacts = 0;              // not marked deleted
  std::map<int, BandRow> perYear;         // four-digit year
  std::array<std::int64_t, 8> perMode{};  // mode 1..6, 7 for another mode, 0 unused
  // One step for each date on which the count of countries worked or
  // confirmed grew, in date order. A country is confirmed on the date of
  // its first contact with the QSL received (the logbook keeps no date of
  // receipt).
  std::vector<ClimbStep> climb;
};

// The stored two-digit year as a year: 50..99 are 1950..1999, 0..49
// 2000..2049.
int FullYear(int storedYear);

// Counts every contact not marked deleted, with the band and mode checks
// of the statistics; a contact without a country counts towards none.
ActivityFigures CountActivity(const LogBookFile& log, const BandTable& bands,
                              const NameLists& names);

}  // namespace kelvo::maps

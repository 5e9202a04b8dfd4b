// The figures of "kelvo-log stats": contacts, countries, CQ and ITU zones
// worked and confirmed, overall and per band and mode, from the statistics
// of the logbook by the statistics windows' rule (a country, zone, band or
// mode is worked when its worked counter is not zero, confirmed when its
// confirmed counter is not zero). Sums are not cut to 16 bits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"

namespace kelvo {

struct WorkedConfirmed {
  std::int64_t worked = 0;
  std::int64_t confirmed = 0;
  bool operator==(const WorkedConfirmed&) const = default;
};

struct StatsLine {
  std::string label;  // band or mode name (code page 437); empty for the whole logbook
  WorkedConfirmed contacts, countries, cqZones, ituZones;
};

struct LogStats {
  StatsLine overall;
  std::array<StatsLine, kBandCount> bands;
  std::array<StatsLine, kModeCount> modes;
};

LogStats ComputeLogStats(const LogSummary& summary, const BandTable& bands, const ModeTable& modes);

// A table; the names as the logbook holds them (code page 437).
std::string StatsText(const LogStats& stats);
// JSON in UTF-8 whatever bytes the names and the path hold: the names are
// turned from code page 437, bytes of the path that are no UTF-8 become
// U+FFFD.
std::string StatsJson(const LogStats& stats, const std::string& logPath);

}  // namespace kelvo

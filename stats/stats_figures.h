// The figures the statistics windows show and their reports print, each
// computed from the statistics of the open logbook by a plain function that
// only reads them. Every figure and every sum is 32 bits or more, so an
// active station's totals never wrap; the windows keep their layout.
#pragma once

#include <array>
#include <cstdint>

#include "stats/selections.h"
#include "summary/log_summary.h"

namespace kelvo::stats {

enum class ZoneKind { Cq, Itu };

struct ZoneFigures {
  ZoneKind kind = ZoneKind::Cq;
  int mode = kModeMix;
  int band = kBandAll;
  // Zone z at index z - 1; only the first ZoneCount() are used.
  std::array<std::int64_t, 90> worked{};
  std::array<std::int64_t, 90> confirmed{};
  std::int64_t totalWorked = 0;
  std::int64_t totalConfirmed = 0;
  std::int32_t zonesWorked = 0;
  std::int32_t zonesConfirmed = 0;

  int ZoneCount() const { return kind == ZoneKind::Cq ? 40 : 90; }
  std::int64_t Worked(int zone) const { return worked[static_cast<std::size_t>(zone - 1)]; }
  std::int64_t Confirmed(int zone) const { return confirmed[static_cast<std::size_t>(zone - 1)]; }
};

ZoneFigures ComputeZoneFigures(const LogSummary& summary, ZoneKind kind, int mode, int band);

struct LogSummaryLine {
  std::int32_t countriesWorked = 0;
  std::int32_t countriesConfirmed = 0;
  std::int32_t cqWorked = 0;
  std::int32_t cqConfirmed = 0;
  std::int32_t ituWorked = 0;
  std::int32_t ituConfirmed = 0;
  std::int32_t continentsWorked = 0;
  std::int32_t continentsConfirmed = 0;
  std::int64_t contactsWorked = 0;
  std::int64_t contactsConfirmed = 0;
};

struct LogSummaryFigures {
  int mode = kModeMix;
  std::array<LogSummaryLine, 13> bands{};  // band b at index b - 1
  std::int64_t totalWorked = 0;
  std::int64_t totalConfirmed = 0;

  const LogSummaryLine& Band(int band) const { return bands[static_cast<std::size_t>(band - 1)]; }
};

LogSummaryFigures ComputeLogSummaryFigures(const LogSummary& summary, int mode);

// Contact sums of the countries per row: the thirteen bands for one mode
// selection, or the six modes for one band selection.
struct TotalsFigures {
  int selection = 0;                      // the mode (band rows) or the band (mode rows)
  int rowCount = 0;                       // 13 or 6
  std::array<std::int64_t, 13> worked{};  // row r at index r - 1
  std::array<std::int64_t, 13> confirmed{};
  std::int64_t totalWorked = 0;
  std::int64_t totalConfirmed = 0;

  std::int64_t Worked(int row) const { return worked[static_cast<std::size_t>(row - 1)]; }
  std::int64_t Confirmed(int row) const { return confirmed[static_cast<std::size_t>(row - 1)]; }
};

TotalsFigures ComputeBandTotals(const LogSummary& summary, int mode);
TotalsFigures ComputeModeTotals(const LogSummary& summary, int band);

// Countries and contacts per band of one continent's countries.
struct ContinentBand {
  std::int32_t countriesWorked = 0;
  std::int32_t countriesConfirmed = 0;
  std::int64_t contactsWorked = 0;
  std::int64_t contactsConfirmed = 0;
};

struct ContinentFigures {
  int continent = 1;  // 1..7 in ContinentCodes order
  int mode = kModeMix;
  std::array<ContinentBand, 13> bands{};  // band b at index b - 1
  std::int64_t totalWorked = 0;
  std::int64_t totalConfirmed = 0;

  const ContinentBand& Band(int band) const { return bands[static_cast<std::size_t>(band - 1)]; }
};

// Only countries whose continent code equals the continent's code exactly.
ContinentFigures ComputeContinentFigures(const LogSummary& summary, int continent, int mode);

}  // namespace kelvo::stats

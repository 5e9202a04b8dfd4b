/*
 * Adds up the summary's counter tables into the figures for zones, bands, modes and continents.
 * Each computation walks zones or countries and lets SumOver reduce one table to a worked and
 * confirmed pair, first turning a mix or all-bands selection into a range. Contact sums then feed
 * the totals, while the non-zero flags decide whether a country counts as worked or confirmed on a
 * band. Nothing is kept between calls.
 */
#include "stats/stats_figures.h"

namespace kelvo::stats {

namespace {

struct PairSum {
  std::int64_t worked = 0;
  std::int64_t confirmed = 0;
  // The flags look at single counters rather than at the sums, so they answer whether anything was
  // counted at all.
  bool anyWorked = false;
  bool anyConfirmed = false;
};

PairSum SumOver(const CountTable& t, int mode, int firstBand, int lastBand) {
  PairSum s;
  // A mode of kModeMix (7) runs over modes 1 to 6; mode 3 runs over 3 alone. The band limits
  // arrive already expanded, so kBandAll must not be passed in as a band.
  for (int m = FirstMode(mode); m <= LastMode(mode); ++m)
    for (int b = firstBand; b <= lastBand; ++b) {
      const CountPair& p = t.At(m, b);
      s.worked += p.worked;
      s.confirmed += p.confirmed;
      s.anyWorked = s.anyWorked || p.worked != 0;
      s.anyConfirmed = s.anyConfirmed || p.confirmed != 0;
    }
  return s;
}

// Zones of a table with a non-zero counter on band b inside the mode selection.
template <typename Table>
void CountZones(const Table& zones, int mode, int band, std::int32_t& worked,
                std::int32_t& confirmed) {
  // Adds to the caller's counters without clearing them, so they have to start at zero.
  for (const CountTable& t : zones) {
    PairSum s = SumOver(t, mode, band, band);
    if (s.anyWorked) ++worked;
    if (s.anyConfirmed) ++confirmed;
  }
}

}  // namespace

ZoneFigures ComputeZoneFigures(const LogSummary& summary, ZoneKind kind, int mode, int band) {
  ZoneFigures f;
  // The kind must be set before the loop, because ZoneCount() reads it to choose 40 or 90 zones.
  f.kind = kind;
  f.mode = mode;
  f.band = band;
  const ZoneCounts& zones = summary.Zones();
  for (int z = 1; z <= f.ZoneCount(); ++z) {
    const CountTable& t = kind == ZoneKind::Cq ? zones.Cq(z) : zones.Itu(z);
    PairSum s = SumOver(t, mode, FirstBand(band), LastBand(band));
    const auto i = static_cast<std::size_t>(z - 1);
    f.worked[i] = s.worked;
    f.confirmed[i] = s.confirmed;
    if (s.worked != 0) ++f.zonesWorked;
    if (s.confirmed != 0) ++f.zonesConfirmed;
    f.totalWorked += s.worked;
    f.totalConfirmed += s.confirmed;
  }
  return f;
}

LogSummaryFigures ComputeLogSummaryFigures(const LogSummary& summary, int mode) {
  LogSummaryFigures f;
  f.mode = mode;
  for (int b = 1; b <= 13; ++b) {
    LogSummaryLine& line = f.bands[static_cast<std::size_t>(b - 1)];
    CountZones(summary.Zones().cq, mode, b, line.cqWorked, line.cqConfirmed);
    CountZones(summary.Zones().itu, mode, b, line.ituWorked, line.ituConfirmed);
  }
  // Continent c (1..7) marked on band b: bit c - 1 of the band's mask.
  std::array<std::uint8_t, 13> continentWorked{}, continentConfirmed{};
  // Contacts are summed from the countries alone; adding the zone tables too would count the same
  // contacts again.
  for (const CountryCounts& country : summary.Countries()) {
    const int continent = ContinentIndex(country.continent);
    // "EU" is continent 4 and gives bit 8. An unknown code gives 0, which leaves the masks
    // unchanged although the country and its contacts still count.
    const auto bit = static_cast<std::uint8_t>(continent ? 1u << (continent - 1) : 0u);
    for (int b = 1; b <= 13; ++b) {
      const auto i = static_cast<std::size_t>(b - 1);
      LogSummaryLine& line = f.bands[i];
      PairSum s = SumOver(country.counts, mode, b, b);
      line.contactsWorked += s.worked;
      line.contactsConfirmed += s.confirmed;
      if (s.anyWorked) {
        ++line.countriesWorked;
        continentWorked[i] |= bit;
      }
      if (s.anyConfirmed) {
        ++line.countriesConfirmed;
        continentConfirmed[i] |= bit;
      }
    }
  }
  for (std::size_t i = 0; i < 13; ++i) {
    LogSummaryLine& line = f.bands[i];
    // Countries of one continent share a bit, so each continent counts once per band: AF and EU
    // together make mask 9, which has two bits set.
    line.continentsWorked = __builtin_popcount(continentWorked[i]);
    line.continentsConfirmed = __builtin_popcount(continentConfirmed[i]);
    f.totalWorked += line.contactsWorked;
    f.totalConfirmed += line.contactsConfirmed;
  }
  return f;
}

namespace {

// Adds the pair sum of every country to the rows, row r covering what
// `cell(r)` gives as a mode and band range.
template <typename Cell>
TotalsFigures SumRows(const LogSummary& summary, int selection, int rowCount, Cell cell) {
  TotalsFigures f;
  f.selection = selection;
  f.rowCount = rowCount;
  for (const CountryCounts& country : summary.Countries())
    for (int r = 1; r <= rowCount; ++r) {
      // The cell function alone decides what a row means, which lets band rows and mode rows share
      // this loop.
      const auto [mode, firstBand, lastBand] = cell(r);
      PairSum s = SumOver(country.counts, mode, firstBand, lastBand);
      const auto i = static_cast<std::size_t>(r - 1);
      f.worked[i] += s.worked;
      f.confirmed[i] += s.confirmed;
    }
  // Totals are taken from the finished rows, so they run only after every country has been added.
  for (int r = 1; r <= rowCount; ++r) {
    f.totalWorked += f.Worked(r);
    f.totalConfirmed += f.Confirmed(r);
  }
  return f;
}

struct Cell {
  int mode, firstBand, lastBand;
};

}  // namespace

TotalsFigures ComputeBandTotals(const LogSummary& summary, int mode) {
  return SumRows(summary, mode, 13, [mode](int b) { return Cell{mode, b, b}; });
}

TotalsFigures ComputeModeTotals(const LogSummary& summary, int band) {
  return SumRows(summary, band, 6, [band](int m) {
    return Cell{m, FirstBand(band), LastBand(band)};
  });
}

ContinentFigures ComputeContinentFigures(const LogSummary& summary, int continent, int mode) {
  ContinentFigures f;
  f.continent = continent;
  f.mode = mode;
  // The continent must be 1 to 7; there is no entry for the 0 that ContinentIndex returns for an
  // unknown code.
  const std::string_view code = kContinentCodes[static_cast<std::size_t>(continent - 1)];
  for (const CountryCounts& country : summary.Countries()) {
    if (country.continent != code) continue;
    for (int b = 1; b <= 13; ++b) {
      ContinentBand& line = f.bands[static_cast<std::size_t>(b - 1)];
      PairSum s = SumOver(country.counts, mode, b, b);
      line.contactsWorked += s.worked;
      line.contactsConfirmed += s.confirmed;
      if (s.anyWorked) ++line.countriesWorked;
      if (s.anyConfirmed) ++line.countriesConfirmed;
    }
  }
  // Only contacts are totalled, since a country worked on three bands appears in three lines and
  // would be counted three times.
  for (const ContinentBand& line : f.bands) {
    f.totalWorked += line.contactsWorked;
    f.totalConfirmed += line.contactsConfirmed;
  }
  return f;
}

}  // namespace kelvo::stats

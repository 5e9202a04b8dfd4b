/*
 * Turns the log's worked and confirmed counts into the letters, flags and text rows of the status
 * panes. For the band pane, SetCountry picks the country node, Recount fills the cells from it,
 * and Rows only formats what the last Recount left. NewFlags is filled in two parts, the country
 * flags by BandStatus::Recount and the zone flags by UpdateZoneFlags; both must have run before
 * WorkedBeforeRows shows them. Band and mode numbers come from CheckState and may mean "none",
 * hence the range tests before table lookups.
 */
#include "entry/status_logic.h"

#include "logbook/qso_record.h"
#include "platform/bytes.h"

namespace kelvo {

namespace {

constexpr char kDoubleLine = static_cast<char>(205);

// Writes `text` at column `col` and blanks everything right of it, up to
// `width`.
void WriteToEdge(std::string& row, int col, const std::string& text, int width) {
  row.resize(static_cast<std::size_t>(col), ' ');
  row += text;
  row.resize(static_cast<std::size_t>(width), ' ');
}

bool WorkedOnAnyBand(const CountTable& table) {
  for (int b = 1; b <= kSummaryBands; ++b)
    for (int m = 1; m <= kSummaryModes; ++m)
      if (table.At(m, b).worked > 0) return true;
  return false;
}

// InRange must come first, as it keeps At from being asked for a band or mode outside the table;
// such numbers count as not worked.
bool WorkedHere(const CountTable& table, const CheckState& checks) {
  return CountTable::InRange(checks.CurrentMode, checks.CurrentBand) &&
         table.At(checks.CurrentMode, checks.CurrentBand).worked > 0;
}

// "C" over "W" over what the cell held.
char Mark(const CountPair& pair, char cell) {
  if (pair.confirmed > 0) return 'C';
  if (pair.worked > 0) return 'W';
  return cell;
}

}  // namespace

void BandStatus::SetCountry(LogSummary& summary, const std::string& name,
                            const std::string& continent) {
  // The node is kept as an index into Countries(), so it stays usable when the list grows.
  countryRef_ = summary.FindOrAddCountryNode(name, continent);
}

void BandStatus::Recount(const LogSummary& summary, const CheckState& checks, NewFlags& flags) {
  cells_.fill('_');
  // Both flags start as new and are lowered only by a count, so a country without a node stays
  // new.
  flags.NewCountryAll = true;
  flags.NewCountryHere = true;
  // "N" goes in before the counts so that they can replace it: on band 5 with 2 worked and none
  // confirmed the cell becomes "W", with none worked it stays "N". Band 14 would index past the
  // array and is skipped.
  if (checks.CurrentBand >= 1 && checks.CurrentBand <= kBandCount)
    cells_[checks.CurrentBand - 1u] = 'N';
  if (countryRef_ == LogSummary::kNone || countryRef_ >= summary.Countries().size()) return;
  const CountTable& table = summary.Countries()[countryRef_].counts;
  if (WorkedOnAnyBand(table)) flags.NewCountryAll = false;
  if (checks.CurrentMode >= 1 && checks.CurrentMode <= kModeCount)
    for (int b = 1; b <= kBandCount; ++b)
      cells_[static_cast<std::size_t>(b - 1)] =
          Mark(table.At(checks.CurrentMode, b), cells_[static_cast<std::size_t>(b - 1)]);
  if (WorkedHere(table, checks)) flags.NewCountryHere = false;
}

std::array<std::string, 3> BandStatus::Rows(const CheckState& checks, bool found,
                                            const std::string& countryName, const BandTable& bands,
                                            const NameLists& lists) const {
  std::array<std::string, 3> rows;
  if (checks.CallValid && found && checks.ModeValid)
    rows[0] = "Band status for " + countryName + " on " + lists.Mode(checks.CurrentMode);
  // The names come from the table but the gaps below are fixed, so a name of another length shifts
  // the names and not the cells.
  for (int b = 1; b <= kBandCount; ++b) {
    if (b > 1) rows[1] += ' ';
    rows[1] += bands.Row(b).name;
  }
  // Each cell under its band name of the default table.
  static constexpr const char* kGaps[kBandCount] = {" ",  "  ", "  ", "  ", "  ", "  ", "  ",
                                                    "  ", "  ", "  ", " ",  "  ", "   "};
  for (int b = 1; b <= kBandCount; ++b) {
    rows[2] += kGaps[b - 1];
    rows[2] += Cell(b);
  }
  return rows;
}

void ZoneGrid::Recount(const LogSummary& summary, const CheckState& checks, CountryEntry& country) {
  cells_.fill('_');
  long cq = NumericValue(country.cqZone);
  // The cells are already blank here, so an unchecked mode or frequency leaves an empty grid and
  // the country's zone text unchanged.
  if (!checks.ModeValid || !checks.FreqValid) return;
  if (cq < 1 || cq > kCqZones) {
    country.cqZone = "NA";
    return;
  }
  cells_[static_cast<std::size_t>(cq - 1)] = 'N';
  if (!CountTable::InRange(checks.CurrentMode, checks.CurrentBand)) return;
  // Covers all CQ zones, not just the country's, on one band and mode; the country's own "N"
  // survives only if that zone has no count.
  for (int z = 1; z <= kCqZones; ++z)
    cells_[static_cast<std::size_t>(z - 1)] =
        Mark(summary.Zones().Cq(z).At(checks.CurrentMode, checks.CurrentBand),
             cells_[static_cast<std::size_t>(z - 1)]);
}

std::array<std::string, 3> ZoneGrid::Rows(const CheckState& checks, const NameLists& lists) const {
  const bool shown = checks.FreqValid && checks.ModeValid;
  std::array<std::string, 3> rows;
  if (shown) rows[0] = lists.Band(checks.CurrentBand) + "/" + lists.Mode(checks.CurrentMode);
  // These are the tens digits: the "1" at column 9 stands over zone 10, the "2" at column 19 over
  // zone 20. The title before them is cut to nine characters.
  WriteToEdge(rows[0], 9, "1         2         3         4", 41);
  WriteToEdge(rows[0], 41, "CQ ", 44);
  rows[1] = "1234567890123456789012345678901234567890";
  // Cells may stem from an earlier recount, so they are hidden while either check fails.
  for (int z = 1; z <= kCqZones; ++z) rows[2] += shown ? Cell(z) : '_';
  return rows;
}

void UpdateZoneFlags(const LogSummary& summary, const CheckState& checks,
                     const CountryEntry& country, NewFlags& flags) {
  long cq = NumericValue(country.cqZone);
  long itu = NumericValue(country.ituZone);
  const bool cqInRange = cq >= 1 && cq <= kCqZones;
  const bool ituInRange = itu >= 1 && itu <= kItuZones;
  const ZoneCounts& zones = summary.Zones();
  // The && keeps Cq and Itu from being called with a zone out of range; a zone text of "NA"
  // therefore sets both of its flags.
  flags.NewCqZoneAll = !(cqInRange && WorkedOnAnyBand(zones.Cq(static_cast<int>(cq))));
  flags.NewCqZoneHere = !(cqInRange && WorkedHere(zones.Cq(static_cast<int>(cq)), checks));
  flags.NewItuZoneAll = !(ituInRange && WorkedOnAnyBand(zones.Itu(static_cast<int>(itu))));
  flags.NewItuZoneHere = !(ituInRange && WorkedHere(zones.Itu(static_cast<int>(itu)), checks));
}

std::array<std::string, 2> WorkedBeforeRows(const NewFlags& flags, const CheckState& checks,
                                            bool found, const NameLists& lists, int width) {
  std::array<std::string, 2> rows;
  WriteToEdge(rows[0], 0, "AllBand/Mode:", width);
  // Each write blanks the rest of the row, so the columns must go in rising order or a later one
  // would erase its neighbour.
  if (flags.NewCountryAll) WriteToEdge(rows[0], 20, "New Country", width);
  if (flags.NewCqZoneAll) WriteToEdge(rows[0], 41, "New Zone CQ", width);
  if (flags.NewItuZoneAll) WriteToEdge(rows[0], 62, "New Zone ITU", width);

  // The label needs a real band and mode to name; the flags to its right are written either way.
  if (found && checks.ModeValid && checks.FreqValid)
    WriteToEdge(rows[1], 0,
                lists.Band(checks.CurrentBand) + " / " + lists.Mode(checks.CurrentMode) + ":",
                width);
  else
    WriteToEdge(rows[1], 0, std::string(20, ' '), width);
  if (flags.NewCountryHere) WriteToEdge(rows[1], 20, "New Country", width);
  if (flags.NewCqZoneHere) WriteToEdge(rows[1], 41, "New Zone CQ", width);
  if (flags.NewItuZoneHere) WriteToEdge(rows[1], 62, "New Zone ITU", width);
  return rows;
}

std::string CounterText(std::int32_t current, std::int32_t total) {
  return "QSO# ~" + std::to_string(current) + "~ of " + std::to_string(total) + " ";
}

std::string DeletedText(std::uint8_t recFlags) {
  // Both results are seven characters, so either one fully covers the other.
  return (recFlags & kDeletedBit) ? "Deleted" : std::string(7, kDoubleLine);
}

}  // namespace kelvo

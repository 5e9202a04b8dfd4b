/*
 * Scores the states in two steps. AnalyzeLogForStates reads the whole logbook once into counters
 * per state, mode and band, and DeriveStateMarks reduces those to marks for one mode selection.
 * Another mode therefore needs only the second step, on the same tables.
 */
#include "stats/us_states_award.h"

#include "checks/field_checks.h"

namespace kelvo::stats {

// A state's position here is its number in the tables and marks, so reordering the rows renumbers
// the states. The order follows the names, not the codes: AL precedes AK, so a lookup by code
// cannot use a binary search.
const std::array<UsState, kUsStateCount> kUsStates = {{
    {"AL", "ALABAMA"},        {"AK", "ALASKA"},        {"AZ", "ARIZONA"},
    {"AR", "ARKANSAS"},       {"CA", "CALIFORNIA"},    {"CO", "COLORADO"},
    {"CT", "CONNECTICUT"},    {"DE", "DELAWARE"},      {"FL", "FLORIDA"},
    {"GA", "GEORGIA"},        {"HI", "HAWAII"},        {"ID", "IDAHO"},
    {"IL", "ILLINOIS"},       {"IN", "INDIANA"},       {"IA", "IOWA"},
    {"KS", "KANSAS"},         {"KY", "KENTUCKY"},      {"LA", "LOUISIANA"},
    {"ME", "MAINE"},          {"MD", "MARYLAND"},      {"MA", "MASSACHUSETTS"},
    {"MI", "MICHIGAN"},       {"MN", "MINNESOTA"},     {"MS", "MISSISSIPPI"},
    {"MO", "MISSOURI"},       {"MT", "MONTANA"},       {"NE", "NEBRASKA"},
    {"NV", "NEVADA"},         {"NH", "NEW HAMPSHIRE"}, {"NJ", "NEW JERSEY"},
    {"NM", "NEW MEXICO"},     {"NY", "NEW YORK"},      {"NC", "NORTH CAROLINA"},
    {"ND", "NORTH DAKOTA"},   {"OH", "OHIO"},          {"OK", "OKLAHOMA"},
    {"OR", "OREGON"},         {"PA", "PENNSYLVANIA"},  {"RI", "RHODE ISLAND"},
    {"SC", "SOUTH CAROLINA"}, {"SD", "SOUTH DAKOTA"},  {"TN", "TENNESSEE"},
    {"TX", "TEXAS"},          {"UT", "UTAH"},          {"VT", "VERMONT"},
    {"VA", "VIRGINIA"},       {"WA", "WASHINGTON"},    {"WV", "WEST VIRGINIA"},
    {"WI", "WISCONSIN"},      {"WY", "WYOMING"},
}};

int UsStateIndex(std::string_view code) {
  for (std::size_t i = 0; i < kUsStates.size(); ++i)
    if (kUsStates[i].code == code) return static_cast<int>(i) + 1;
  return 0;
}

StateTables AnalyzeLogForStates(const LogBookFile& log, const BandTable& bands,
                                const NameLists& names) {
  StateTables tables;
  for (QsoScanner scan = log.Scan(); scan.Next();) {
    const QsoRecord rec = scan.Record();
    if (rec.Country != "U.S.A.") continue;
    const int state = UsStateIndex(rec.State);
    // Slot numbers start at state 1, so an unknown code must be dropped before the cell is
    // addressed.
    if (state == 0) continue;
    // A fresh state for each contact keeps the mode and band of the previous one from leaking in.
    CheckState checks;
    if (!CheckCall(rec.Call, checks) || !CheckMode(rec.Mode, names, checks) ||
        !CheckFreq(rec.Freq, bands, checks))
      continue;
    // CurrentMode and CurrentBand are used as indexes, which is why all the checks have to pass
    // first.
    StateCell& cell = tables.At(state, checks.CurrentMode, checks.CurrentBand);
    ++cell.worked;
    if ((rec.QslFlags & kQslReceivedBit) != 0) {
      ++cell.confirmed;
      // Later contacts overwrite this, leaving the highest-placed confirmed one in scan order.
      cell.confirmingContact = scan.Number();
    }
  }
  return tables;
}

StateMarks DeriveStateMarks(const StateTables& tables, int mode) {
  StateMarks result;
  for (int s = 1; s <= kUsStateCount; ++s) {
    bool worked = false;
    bool confirmed = false;
    for (int b = 1; b <= kSummaryBands; ++b) {
      bool bandWorked = false;
      bool bandConfirmed = false;
      for (int m = FirstMode(mode); m <= LastMode(mode); ++m) {
        const StateCell& cell = tables.At(s, m, b);
        bandWorked = bandWorked || cell.worked != 0;
        bandConfirmed = bandConfirmed || cell.confirmed != 0;
      }
      result.marks[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(b - 1)] =
          bandConfirmed ? 'C'
          : bandWorked  ? 'W'
                        : '-';
      // The state flags gather over all bands, so a state worked on five bands still counts once.
      worked = worked || bandWorked;
      confirmed = confirmed || bandConfirmed;
    }
    if (worked) ++result.statesWorked;
    if (confirmed) ++result.statesConfirmed;
  }
  return result;
}

}  // namespace kelvo::stats

// The Worked All States award: the 50 states, the tables a scan of the whole
// logbook fills (per state, mode and band) and the marks and counts derived
// from them for one mode selection. The tables are not part of the stored
// statistics; each run of the award scans the logbook again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "logbook/logbook_file.h"
#include "setup/band_mode_tables.h"
#include "stats/selections.h"
#include "summary/summary_counts.h"

namespace kelvo::stats {

constexpr int kUsStateCount = 50;

struct UsState {
  std::string_view code;  // the postal abbreviation
  std::string_view name;  // upper case, at most 14 characters
};

// State s (1..50, alphabetical by name) at index s - 1.
extern const std::array<UsState, kUsStateCount> kUsStates;

// The state (1..50) whose code equals `code` exactly, 0 for none.
int UsStateIndex(std::string_view code);

struct StateCell {
  std::int32_t worked = 0;
  std::int32_t confirmed = 0;
  std::int32_t confirmingContact = -1;  // the last confirmed contact counted
};

class StateTables {
 public:
  // s 1..50, m 1..6, b 1..13.
  StateCell& At(int state, int mode, int band) { return cells_[Slot(state, mode, band)]; }
  const StateCell& At(int state, int mode, int band) const {
    return cells_[Slot(state, mode, band)];
  }

 private:
  static std::size_t Slot(int state, int mode, int band) {
    return static_cast<std::size_t>(((state - 1) * kSummaryModes + (mode - 1)) * kSummaryBands +
                                    (band - 1));
  }
  std::array<StateCell, kUsStateCount * kSummaryModes * kSummaryBands> cells_{};
};

// Scans every contact of the open logbook, deleted ones included: a contact
// with Country "U.S.A." and a State that is a code of the table counts for
// that state on its mode and band when its call, mode and frequency pass
// the entry checks; with its QSL card received it also counts as confirmed.
StateTables AnalyzeLogForStates(const LogBookFile& log, const BandTable& bands,
                                const NameLists& names);

struct StateMarks {
  // state s at s - 1, band k at k - 1: 'C', 'W' or '-'.
  std::array<std::array<char, kSummaryBands>, kUsStateCount> marks{};
  int statesWorked = 0;
  int statesConfirmed = 0;

  char Mark(int state, int band) const {
    return marks[static_cast<std::size_t>(state - 1)][static_cast<std::size_t>(band - 1)];
  }
};

StateMarks DeriveStateMarks(const StateTables& tables, int mode);

// The first state of the next page of ten: 1, 11, 21, 31, 41, then 1.
inline int NextStatePage(int first) { return first + 10 > kUsStateCount ? 1 : first + 10; }

}  // namespace kelvo::stats

// Everything the record edit dialog works on, owned by its caller: the
// screen, the open logbook with its statistics, the reference lists and
// tables, and the entry state (check state, current country, swap and
// new-flags).
#pragma once

#include <functional>

#include "checks/field_checks.h"
#include "entry/entry_flags.h"
#include "geo/great_circle.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "logbook/logbook_file.h"
#include "logbook/qso_conversion.h"
#include "platform/clock.h"
#include "rig/rig_feed.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"
#include "summary/log_summary.h"
#include "summary/summary_update.h"
#include "tui/application.h"

namespace kelvo {

struct EntryContext {
  tui::Application& app;
  LogBookFile& log;
  LogSummary& summary;
  const CountryList& countries;
  CountryChooser& chooser;  // answers the prefix lookups (Country Select, New Country)
  const BandTable& bands;
  const NameLists& lists;
  const SetupData& setup;
  const Clock& clock;  // date and time of a new contact
  QslManagerLookup qslManager;
  GreatCircleData& greatCircle;  // the country pane leaves its bearing here
  // The entry state.
  CheckState& checks;
  CountryLookupState& lookup;
  EntryFlags& flags;
  // The transceiver a new contact takes its frequency and mode from; none
  // when no rig is configured.
  RigFeed* rig = nullptr;
  // Told the number of each contact stored and counted by a save; may be
  // empty.
  std::function<void(std::int32_t contact)> saved = nullptr;
  // Opens the ADIF fields of stored contact n (Alt-G); none: the key does
  // nothing.
  std::function<void(std::int32_t n)> keptFields = nullptr;

  SummaryContext Summary() { return {summary, countries, lookup, chooser, bands, lists, checks}; }
};

// The start of a new contact: every check flag false, band and mode 1, no
// swap, no new-flag, no current country.
void ResetEntryState(EntryContext& ctx);

}  // namespace kelvo

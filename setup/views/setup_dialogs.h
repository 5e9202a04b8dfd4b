// The setup dialogs of the Options menu. Each runs modally, copies its
// controls' data back whichever way it was closed, applies its after-dialog
// rules, and stores the values only when closed with "S~a~ve" (cmOK).
// Each returns the command that closed it.
#pragma once

#include <functional>
#include <string>

#include "platform/clock.h"
#include "registry/help_contexts.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"
#include "setup/setup_records.h"
#include "tui/application.h"

namespace kelvo::setup_views {

// Save upper-cases the nine personal fields and the own call and writes
// records 2 and 4 of the configuration file in `programDirectory`.
tui::Command RunPersonalInfoDialog(tui::Application& app, SetupData& setup,
                                   const std::string& programDirectory);

// The program clock is shifted back under the old offset before the dialog
// and forward under the offset as it then stands afterwards. Save writes
// record 3.
tui::Command RunSwitchesDialog(tui::Application& app, SetupData& setup,
                               const std::string& programDirectory, ProgramClock& clock);

// Afterwards the two line counts are derived from their texts; Save writes
// record 0.
tui::Command RunPrinterSetupDialog(tui::Application& app, SetupData& setup,
                                   const std::string& programDirectory);

// Afterwards the values are forced into range; Save writes record 1.
tui::Command RunTerminalSetupDialog(tui::Application& app, SetupData& setup,
                                    const std::string& programDirectory);

// Stores the tables as they then stand into the open logbook's header;
// false when they could not be written. The dialogs know no file format:
// the caller gives the logbook's own store.
using StoreTables = std::function<bool()>;

// The open logbook whose band and mode tables the two table dialogs edit.
struct OpenLogbookTables {
  std::string fileName;  // shown in the title
  std::string path;      // named in the notice when Save cannot store
  BandTable& bands;
  ModeTable& modes;
  NameLists& names;
  StoreTables storeBands;  // header records 1 to 3
  StoreTables storeModes;  // header record 0
};

// The notice text when Save could not store the band (or mode) table.
std::string TableNotStoredText(const std::string& path, bool bandTable);

// Afterwards the limits are upper-cased and the band list rebuilt; Save
// stores the band table. When that fails an "ERROR" notice says so and the
// table stays in memory only.
tui::Command RunBandSetupDialog(tui::Application& app, OpenLogbookTables& log);

// Afterwards the names are upper-cased and the mode list rebuilt; Save
// stores the mode names, with the same notice when that fails.
tui::Command RunModeSetupDialog(tui::Application& app, OpenLogbookTables& log);

// The program clock is shifted back to local time, the dialog asks for the
// local time and date until the entries are complete or it is escaped, each
// complete entry sets its part of the clock, and the clock is shifted
// forward again.
tui::Command RunTimeDateDialog(tui::Application& app, TimeDateEntries& entries,
                               const SwitchesAndNotes& switches, ProgramClock& clock);

}  // namespace kelvo::setup_views

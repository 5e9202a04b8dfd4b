// Everything the program keeps from start-up to exit: the configuration,
// the band and mode tables, the reference lists, the open logbook with its
// statistics, the check state, the great-circle record, the terminal's
// state between its runs and the DX spots it delivered. One instance,
// owned by the program's entry (or by a test), passed by reference.
#pragma once

#include <memory>
#include <string>

#include "adif/dxcc_numbers.h"
#include "checks/field_checks.h"
#include "geo/great_circle.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "lists/qsl_managers.h"
#include "logbook/logbook_file.h"
#include "platform/clock.h"
#include "rig/rig_feed.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"
#include "spots/spot_list.h"
#include "summary/log_summary.h"
#include "terminal/terminal_state.h"

namespace kelvo {

struct ProgramState {
  explicit ProgramState(const Clock& computerClock) : clock(computerClock) {}

  std::string programDirectory;  // ends in "/"
  ProgramClock clock;            // the computer's time plus the program's shift
  SetupData setup;
  BandTable bands;
  ModeTable modes;
  NameLists names;
  GreatCircleData greatCircle;
  QslManagerList qslManagers;
  CountryList countries;
  DxccNumbers dxcc;  // the DXCC entity numbers of the countries
  CountryLookupState lookup;
  CountryCandidates candidates;
  CheckState checks;
  LogBookFile log;
  LogSummary summary;
  // The latest DX spots the terminal's line delivered, stamped with
  // SteadySeconds(); whether the DX Spots window shows needed ones only.
  // Declared before the terminal, whose reader fills it until the end.
  SpotList spots;
  bool spotsNeededOnly = false;
  // The serial terminal's driver, initialisation-file flag and capture.
  TerminalState terminal;
  std::unique_ptr<RigFeed> rig;  // none when no rig is configured
  bool rigIsWsjtx = false;       // `rig` shows WSJT-X's dial (no rig is configured)

  QslManagerLookup QslLookup() const {
    return [this](std::string_view call) { return LookupQslManager(qslManagers, call); };
  }
};

}  // namespace kelvo

// "LoTW Upload", "LoTW Confirmations" and "Club Log Upload" of the Log
// menu: the round trip behind the progress window, then a notice with the
// counts. The logins come from ~/.netrc, else they are asked in a dialog
// that shows the password as stars.
#pragma once

#include <string>

#include "adif/dxcc_numbers.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "logbook/logbook_file.h"
#include "logbook/qso_conversion.h"
#include "platform/clock.h"
#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"
#include "tui/application.h"

namespace kelvo::qsl_services_views {

// What the three commands work on, all the program's.
struct ServiceCommandContext {
  tui::Application& app;
  LogBookFile& log;
  LogSummary& summary;
  const CountryList& countries;
  CountryChooser& chooser;
  const BandTable& bands;
  const ModeTable& modes;
  const NameLists& names;
  const DxccNumbers& dxcc;
  QslManagerLookup qslManager;
  std::string ownCall;
  const Clock& clock;
};

void RunLotwUpload(ServiceCommandContext& ctx);
void RunLotwConfirmations(ServiceCommandContext& ctx);
void RunClubLogUpload(ServiceCommandContext& ctx);

}  // namespace kelvo::qsl_services_views

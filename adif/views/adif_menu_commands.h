// "Import ADIF" and "Export ADIF" of the Log menu: the file dialog, the work
// behind the progress window, then a notice with the counts.
#pragma once

#include <string>

#include "adif/dxcc_numbers.h"
#include "adif/import_adif.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "lists/views/country_dialog_context.h"
#include "logbook/logbook_file.h"
#include "logbook/qso_conversion.h"
#include "platform/clock.h"
#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"
#include "tui/application.h"

namespace kelvo::adif_views {

// What the two commands work on, all the program's.
struct AdifCommandContext {
  tui::Application& app;
  LogBookFile& log;
  LogSummary& summary;
  const CountryList& countries;
  CountryChooser& chooser;                            // the import may ask as the entry dialog does
  lists_views::CountryDialogContext& countryDialogs;  // for its New Country dialog
  const BandTable& bands;
  const ModeTable& modes;
  const NameLists& names;
  const DxccNumbers& dxcc;
  QslManagerLookup qslManager;
  std::string ownCall;
  const Clock& clock;            // the program's (UTC when Setup's offset makes it so)
  std::string programDirectory;  // where the mode mapping file is read
};

void RunImportAdif(AdifCommandContext& ctx);
// The import of a file already chosen, behind the progress window, then
// the notice with the counts; true when it ran to the end.
bool ImportAdifFile(AdifCommandContext& ctx, const std::string& path,
                    const ImportOptions& options = {});
void RunExportAdif(AdifCommandContext& ctx);

}  // namespace kelvo::adif_views

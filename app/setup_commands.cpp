// The Options menu's setup dialogs.
#include <memory>

#include "app/kelvo_app.h"
#include "logbook/header_records.h"
#include "registry/commands.h"
#include "setup/views/setup_dialogs.h"

namespace kelvo {

void KelvoApp::InstallSetupHandlers() {
  using namespace setup_views;
  SetHandler(cmPersonal,
             [this] { RunPersonalInfoDialog(*this, state_.setup, state_.programDirectory); });
  SetHandler(cmSwitches, [this] {
    RunSwitchesDialog(*this, state_.setup, state_.programDirectory, state_.clock);
  });
  SetHandler(cmPrinterSetup,
             [this] { RunPrinterSetupDialog(*this, state_.setup, state_.programDirectory); });
  SetHandler(cmTerminalSetup,
             [this] { RunTerminalSetupDialog(*this, state_.setup, state_.programDirectory); });
  // Gathers the tables when a dialog is opened, not at installation, so they belong to the logbook
  // open at that moment. The two store functions hold their own copy of the path, since the local
  // one is gone by the time the dialog calls them.
  auto openTables = [this] {
    std::string path = state_.log.LogPath();
    return OpenLogbookTables{
        state_.log.LogFileName(),
        path,
        state_.bands,
        state_.modes,
        state_.names,
        [this, path] { return StoreBandTable(path, state_.bands, state_.modes); },
        [this, path] { return StoreModeTable(path, state_.bands, state_.modes); }};
  };
  SetHandler(cmBandSetup, [this, openTables] {
    if (!state_.log.LogIsOpen()) return;
    // The tables stay in a local variable because the dialog works on them until it returns.
    OpenLogbookTables tables = openTables();
    RunBandSetupDialog(*this, tables);
  });
  SetHandler(cmModeSetup, [this, openTables] {
    if (!state_.log.LogIsOpen()) return;
    OpenLogbookTables tables = openTables();
    RunModeSetupDialog(*this, tables);
  });
  // What was typed into the time and date dialog is kept for its next use.
  auto entries = std::make_shared<TimeDateEntries>();
  SetHandler(cmTimeDateReset, [this, entries] {
    RunTimeDateDialog(*this, *entries, state_.setup.switches, state_.clock);
  });
}

}  // namespace kelvo

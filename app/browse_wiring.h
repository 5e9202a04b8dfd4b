// The browse and search commands as the application runs them: the open
// logbook of the program state, its QSL manager lookup, the record edit
// dialog, and the browse starting point that lives as long as the program.
#pragma once

#include <cstdint>

#include "app/program_state.h"
#include "browse/browse_sources.h"
#include "tui/application.h"

namespace kelvo {

class BrowseCommands {
 public:
  BrowseCommands(tui::Application& app, ProgramState& state, OpenEditor openEditor);

  void BrowseLog();       // "Browse Log"
  void BrowseStart();     // "Browse Start"
  void RecordNoSearch();  // "~R~ecord No" and "Edit ~R~ecord"
  void CallSearch();
  void DateSearch();

 private:
  tui::Application& app_;
  BrowseSources sources_;
  std::int32_t browseStart_ = 0;
};

}  // namespace kelvo

// The three small selectors every statistics command opens first. Each
// preselects the same item every time and returns the command that closed
// it with the 1-based position of the chosen item.
#pragma once

#include <string>

#include "setup/band_mode_tables.h"
#include "tui/application.h"

namespace kelvo::stats_views {

struct Selection {
  tui::Command command = tui::cmCancel;
  int value = 0;
  bool Accepted() const { return command != tui::cmCancel; }
};

// The six mode names and "Mix"; "Mix" preselected.
Selection ModeSelectDialog(tui::Application& app, const std::string& title, const NameLists& names);
// The thirteen band names and "All"; "All" preselected.
Selection BandSelectDialog(tui::Application& app, const std::string& title, const NameLists& names);
// The seven continent codes; "AF" preselected.
Selection ContinentSelectDialog(tui::Application& app, const std::string& title);

}  // namespace kelvo::stats_views

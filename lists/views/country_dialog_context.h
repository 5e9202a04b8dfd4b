// What the country dialogs work on: the screen, the program's country list
// and the directory its file lives in.
#pragma once

#include <string>

#include "lists/country_list.h"
#include "tui/application.h"

namespace kelvo::lists_views {

struct CountryDialogContext {
  tui::Application& app;
  CountryList& list;
  std::string programDirectory;  // empty or ending in "/"
};

}  // namespace kelvo::lists_views

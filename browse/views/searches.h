// The searches by contact number, call sign and date. Each runs until the
// operator leaves it and opens what it finds in the record edit dialog.
// The call and date searches come back to their dialog after each find, so
// Accept again finds the next match; the end of the logbook says so and
// starts over from contact 1. Text, date and position live for one run.
#pragma once

#include "browse/browse_sources.h"
#include "registry/help_contexts.h"
#include "tui/application.h"

namespace kelvo {

inline constexpr const char* kSearchingText = "\n\n Searching - Please Wait... \n";

void RecordNoSearch(tui::Application& app, const BrowseSources& sources);
void CallSearch(tui::Application& app, const BrowseSources& sources);
void DateSearch(tui::Application& app, const BrowseSources& sources);

}  // namespace kelvo

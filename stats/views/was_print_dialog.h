// The WAS print dialog of the US state list: which of the two state reports
// to print.
#pragma once

#include "setup/band_mode_tables.h"
#include "tui/application.h"

namespace kelvo::stats_views {

enum class WasPrintChoice { None, StateList, StateRecords };

// "~P~rint" (the default) gives the chosen report, "~E~scape", Esc and the
// close icon none. The state list is chosen each time it opens.
WasPrintChoice WasPrintDialog(tui::Application& app, int mode, const NameLists& names);

}  // namespace kelvo::stats_views

/*
 * Passes the browse and search commands on to the browse functions with one shared set of sources.
 * The starting point is a member, so it outlasts a single browse.
 */
#include "app/browse_wiring.h"

#include "browse/views/browse_window.h"
#include "browse/views/searches.h"

namespace kelvo {

BrowseCommands::BrowseCommands(tui::Application& app, ProgramState& state, OpenEditor openEditor)
    : app_(app), sources_{state.log, state.QslLookup(), std::move(openEditor)} {}

// The kelvo:: prefix is needed, as the member of the same name would hide the free function.
void BrowseCommands::BrowseLog() { kelvo::BrowseLog(app_, sources_, browseStart_); }
void BrowseCommands::BrowseStart() { AskBrowseStart(app_, sources_, browseStart_); }
void BrowseCommands::RecordNoSearch() { kelvo::RecordNoSearch(app_, sources_); }
void BrowseCommands::CallSearch() { kelvo::CallSearch(app_, sources_); }
void BrowseCommands::DateSearch() { kelvo::DateSearch(app_, sources_); }

}  // namespace kelvo

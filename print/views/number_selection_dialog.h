// The number selection of the log, card and label prints: up to nine
// contact numbers typed into nine fields.
#pragma once

#include <string>

#include "print/selected_numbers.h"
#include "registry/help_contexts.h"
#include "tui/application.h"

namespace kelvo::print_views {

// Titled title + " -> Number Selection"; the fields start empty. Returns
// cmOK for "~A~ccept" (the default) or cmCancel for "Esca~p~e", Esc and
// the close icon; the nine texts are left in `numbers` whatever ended it.
tui::Command NumberSelectionDialog(tui::Application& app, const std::string& title,
                                   print::SelectedNumbers& numbers);

}  // namespace kelvo::print_views

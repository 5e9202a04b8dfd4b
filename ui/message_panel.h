// A modeless dialog with a title and centred lines (cut at line feeds),
// shown at the caller's bounds while the caller works; no button.
#pragma once

#include <string>

#include "tui/application.h"
#include "tui/dialog.h"

namespace kelvo::ui {

// Inserts the panel into the desktop, draws the screen at once and returns
// the panel, which the desktop owns until CloseMessagePanel.
tui::Dialog* OpenMessagePanel(tui::Application& app, int left, int top, int right, int bottom,
                              const std::string& title, const std::string& text);
// Removes the panel, shows what it covered and sets panel to null.
void CloseMessagePanel(tui::Application& app, tui::Dialog*& panel);

}  // namespace kelvo::ui

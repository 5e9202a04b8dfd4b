// A modeless dialog with a title and centred lines (cut at line feeds),
// shown at the caller's bounds while the caller works; no button.
#pragma once

#include <string>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/window_guard.h"

namespace kelvo::ui {

// Shows the panel on the desktop (the screen drawn at once) for as long as
// the returned guard lives; when it goes (or is closed) the panel is
// removed and what it covered is shown again.
[[nodiscard]] tui::WindowGuard<tui::Dialog> OpenMessagePanel(tui::Application& app, int left,
                                                             int top, int right, int bottom,
                                                             const std::string& title,
                                                             const std::string& text);

}  // namespace kelvo::ui

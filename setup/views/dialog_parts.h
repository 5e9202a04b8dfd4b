// Small builders shared by the setup dialogs.
#pragma once

#include <string>
#include <vector>

#include "tui/dialog.h"
#include "tui/input_line.h"

namespace kelvo::setup_views {

// An input line with its label.
tui::InputLine* AddLabelledLine(tui::Dialog& d, const tui::Rect& line, int maxLen,
                                const tui::Rect& label, const std::string& text);
void AddText(tui::Dialog& d, const tui::Rect& bounds, const std::string& text);
// "S~a~ve" (cmOK) and "~O~k" (cmCancel); one of them is the default.
void AddSaveAndOk(tui::Dialog& d, const tui::Rect& save, const tui::Rect& ok, bool saveIsDefault);

}  // namespace kelvo::setup_views

/*
 * Creates controls and hands them to the dialog, which owns them from Insert on; the pointer
 * AddLabelledLine returns is for reference only. Callers must add data controls in the order of
 * their record layout.
 */
#include "setup/views/dialog_parts.h"

#include <memory>

#include "tui/button.h"
#include "tui/static_text.h"

namespace kelvo::setup_views {

tui::InputLine* AddLabelledLine(tui::Dialog& d, const tui::Rect& line, int maxLen,
                                const tui::Rect& label, const std::string& text) {
  auto* input = d.Insert(std::make_unique<tui::InputLine>(line, maxLen));
  d.Insert(std::make_unique<tui::Label>(label, text, input));
  return input;
}

void AddText(tui::Dialog& d, const tui::Rect& bounds, const std::string& text) {
  d.Insert(std::make_unique<tui::StaticText>(bounds, text));
}

void AddSaveAndOk(tui::Dialog& d, const tui::Rect& save, const tui::Rect& ok, bool saveIsDefault) {
  d.Insert(std::make_unique<tui::Button>(save, "S~a~ve", tui::cmOK,
                                         saveIsDefault ? tui::bfDefault : tui::bfNormal));
  // Despite its caption this button yields cmCancel, so callers that test for cmOK store nothing.
  d.Insert(std::make_unique<tui::Button>(ok, "~O~k", tui::cmCancel,
                                         saveIsDefault ? tui::bfNormal : tui::bfDefault));
}

}  // namespace kelvo::setup_views

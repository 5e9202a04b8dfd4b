/*
 * A one-line view whose visibility follows its text: SetText shows or hides it, and Draw fits the
 * text to the current width.
 */
#include "app/notice_row.h"

#include "tui/canvas.h"
#include "tui/colors.h"

namespace kelvo {

NoticeRow::NoticeRow(const tui::Rect& bounds) : View(bounds) { Hide(); }

void NoticeRow::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (text_.empty()) {
    Hide();
    return;
  }
  Show();
  DrawView();
}

void NoticeRow::Draw(tui::Canvas& canvas) {
  std::string shown = text_.substr(0, static_cast<std::size_t>(Size().x));
  // Padding with blanks overwrites whatever a longer earlier text left in the row.
  shown.resize(static_cast<std::size_t>(Size().x), ' ');
  canvas.Text(0, 0, shown, tui::attr::kMenuNormal);
}

std::string RigNotTunedText(const std::string& reason) { return "Rig Not Tuned -- " + reason; }

std::string RigLostText(const std::string& reason) { return "No Rig -- " + reason; }

}  // namespace kelvo

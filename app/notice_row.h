// Row 24 of the desktop, for what the operator must know at once while
// working elsewhere: the terminal's line lost (or connecting again) while
// the operator has jumped off, a rig that was not tuned to a spot or
// stopped answering. Hidden
// while there is nothing to tell, so the desktop shows through.
#pragma once

#include <string>

#include "tui/view.h"

namespace kelvo {

class NoticeRow : public tui::View {
 public:
  explicit NoticeRow(const tui::Rect& bounds);

  // Shows the text (cut to the row), or hides the row when it is empty.
  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }
  void Draw(tui::Canvas& canvas) override;

 private:
  std::string text_;
};

// The rig texts of a tune request that failed, and of a rig that stopped
// answering.
std::string RigNotTunedText(const std::string& reason);
std::string RigLostText(const std::string& reason);

}  // namespace kelvo

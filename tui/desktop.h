// The area between the menu bar and the status line: a shaded background on
// which windows and dialogs stand.
#pragma once

#include "tui/group.h"

namespace kelvo::tui {

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
};

}  // namespace kelvo::tui

// A grey window for modal use: Esc gives cancel, Enter presses the default
// button, and OK, cancel, yes and no end its modal run.
#pragma once

#include "tui/window.h"

namespace kelvo::tui {

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);
  void HandleEvent(Event& event) override;
  bool Valid(Command command) override;
};

}  // namespace kelvo::tui

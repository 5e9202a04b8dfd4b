// The frame-only window that stands on the desktop while a long operation
// runs without the event loop, the slot that holds the open one, and the
// guard that shows it for the length of one operation.
#pragma once

#include <string>

#include "tui/application.h"
#include "tui/window.h"
#include "tui/window_guard.h"

namespace kelvo::ui {

// Draws the wait text: line i (cut at line feeds) on row i, three columns
// in, on blanks. The text belongs to the slot, which outlives the window.
class WaitInterior : public tui::View {
 public:
  WaitInterior(const tui::Rect& bounds, const std::string& waitText);
  void Draw(tui::Canvas& canvas) override;

 private:
  const std::string& waitText_;
};

class WaitWindow : public tui::Window {
 public:
  WaitWindow(const tui::Rect& bounds, std::string title, const std::string& waitText);
};

// The open wait window and its text; the caller owns one and passes it to
// whatever runs long operations. At most one window is open: opening another
// closes the first. The window is drawn on the screen at once, because the
// caller then works without returning to the event loop. The slot owns the
// window; it is gone from the desktop when the slot goes.
class WaitWindowSlot {
 public:
  explicit WaitWindowSlot(tui::Application& app) : app_(app) {}
  WaitWindowSlot(const WaitWindowSlot&) = delete;
  WaitWindowSlot& operator=(const WaitWindowSlot&) = delete;

  // Centred: L = text length (76 above 80), columns (80 - L) div 2 - 2 for
  // L + 4 columns, rows 8..15 of the desktop.
  void OpenWaitWindow(const std::string& text);
  void OpenWaitWindowAt(int left, int top, int right, int bottom, const std::string& text);
  // Removes the open window (if any) and shows what it covered.
  void CloseWaitWindow() { window_.Close(); }

  const std::string& WaitText() const { return waitText_; }
  // The window on the desktop; null when none is (or the desktop is gone).
  WaitWindow* Open() const { return window_.Shown() ? window_.get() : nullptr; }

 private:
  tui::Application& app_;
  std::string waitText_;
  tui::WindowGuard<WaitWindow> window_;  // after the text it draws from
};

// Shows the slot's wait window while one operation runs: opened when the
// guard is made, closed when it goes (also on an exception or an early
// return).
class WaitWindowGuard {
 public:
  WaitWindowGuard(WaitWindowSlot& slot, const std::string& text) : slot_(slot) {
    slot_.OpenWaitWindow(text);
  }
  WaitWindowGuard(WaitWindowSlot& slot, const tui::Rect& bounds, const std::string& text)
      : slot_(slot) {
    slot_.OpenWaitWindowAt(bounds.a.x, bounds.a.y, bounds.b.x, bounds.b.y, text);
  }
  ~WaitWindowGuard() { slot_.CloseWaitWindow(); }
  WaitWindowGuard(const WaitWindowGuard&) = delete;
  WaitWindowGuard& operator=(const WaitWindowGuard&) = delete;

 private:
  WaitWindowSlot& slot_;
};

// The bounds OpenWaitWindow uses for a text.
tui::Rect WaitWindowBounds(const std::string& text);

}  // namespace kelvo::ui

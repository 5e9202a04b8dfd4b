// The frame-only window that stands on the desktop while a long operation
// runs without the event loop, and the slot that holds the open one.
#pragma once

#include <string>

#include "tui/application.h"
#include "tui/window.h"

namespace kelvo::ui {

class WaitWindowSlot;

// Draws the slot's wait text: line i (cut at line feeds) on row i, three
// columns in, on blanks.
class WaitInterior : public tui::View {
 public:
  WaitInterior(const tui::Rect& bounds, const std::string& waitText);
  void Draw(tui::Canvas& canvas) override;

 private:
  const std::string& waitText_;
};

class WaitWindow : public tui::Window {
 public:
  WaitWindow(const tui::Rect& bounds, std::string title, WaitWindowSlot& slot);
  ~WaitWindow() override;

 private:
  WaitWindowSlot& slot_;
};

// The open wait window and its text; the caller owns one and passes it to
// whatever runs long operations. At most one window is open: opening another
// closes the first. The window is drawn on the screen at once, because the
// caller then works without returning to the event loop.
class WaitWindowSlot {
 public:
  explicit WaitWindowSlot(tui::Application& app) : app_(app) {}
  ~WaitWindowSlot();
  WaitWindowSlot(const WaitWindowSlot&) = delete;
  WaitWindowSlot& operator=(const WaitWindowSlot&) = delete;

  // Centred: L = text length (76 above 80), columns (80 - L) div 2 - 2 for
  // L + 4 columns, rows 8..15 of the desktop.
  void OpenWaitWindow(const std::string& text);
  void OpenWaitWindowAt(int left, int top, int right, int bottom, const std::string& text);
  // Removes the open window (if any) and shows what it covered.
  void CloseWaitWindow();

  const std::string& WaitText() const { return waitText_; }
  WaitWindow* Open() const { return window_; }

 private:
  friend class WaitWindow;
  tui::Application& app_;
  std::string waitText_;
  WaitWindow* window_ = nullptr;
};

// The bounds OpenWaitWindow uses for a text.
tui::Rect WaitWindowBounds(const std::string& text);

}  // namespace kelvo::ui

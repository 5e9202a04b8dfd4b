/*
 * Opens a framed text window whose interior reads its text by reference from the slot. The slot
 * therefore keeps the string alive and replaces it only between windows.
 */
#include "ui/wait_window.h"

#include <memory>

#include "ui/message_lines.h"

namespace kelvo::ui {

namespace {
constexpr std::size_t kWaitTextMax = 255;
}

WaitInterior::WaitInterior(const tui::Rect& bounds, const std::string& waitText)
    : View(bounds), waitText_(waitText) {
  SetGrowMode(tui::gfGrowHiX | tui::gfGrowHiY);
  AddOptions(tui::ofFramed);
}

void WaitInterior::Draw(tui::Canvas& canvas) {
  std::uint8_t color = Color(tui::Role::FramePassive);
  canvas.Fill(Extent(), ' ', color);
  std::vector<std::string> lines = SplitOpenLines(waitText_, '\n');
  for (std::size_t i = 0; i < lines.size(); ++i)
    canvas.Text(3, static_cast<int>(i), lines[i], color);
}

WaitWindow::WaitWindow(const tui::Rect& bounds, std::string title, const std::string& waitText)
    : Window(bounds, std::move(title), 0) {
  // One cell on each side stays free for the window's frame.
  Insert(std::make_unique<WaitInterior>(Extent().Grown(-1, -1), waitText));
  SetFlags(0);
}

tui::Rect WaitWindowBounds(const std::string& text) {
  // The length of the whole text counts, line feeds included: 20 characters give left = 28 and a
  // width of 24.
  int l = static_cast<int>(text.size());
  if (l > 80) l = 76;
  int left = (80 - l) / 2 - 2;
  return tui::Rect(left, 8, left + l + 4, 15);
}

void WaitWindowSlot::OpenWaitWindow(const std::string& text) {
  tui::Rect r = WaitWindowBounds(text);
  OpenWaitWindowAt(r.a.x, r.a.y, r.b.x, r.b.y, text);
}

void WaitWindowSlot::OpenWaitWindowAt(int left, int top, int right, int bottom,
                                      const std::string& text) {
  // At most one wait window stands on the desktop.
  CloseWaitWindow();
  // The old window must be closed before this assignment, since it draws from the same string. The
  // new one gets waitText_, not the caller's text, which may be gone by a later redraw.
  waitText_ = text.substr(0, kWaitTextMax);
  window_ = tui::WindowGuard<WaitWindow>(
      app_, std::make_unique<WaitWindow>(tui::Rect(left, top, right, bottom), "", waitText_));
}

}  // namespace kelvo::ui

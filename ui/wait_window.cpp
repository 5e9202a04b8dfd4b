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
  for (std::size_t i = 0; i < lines.size(); ++i) canvas.Text(3, static_cast<int>(i), lines[i], color);
}

WaitWindow::WaitWindow(const tui::Rect& bounds, std::string title, WaitWindowSlot& slot)
    : Window(bounds, std::move(title), 0), slot_(slot) {
  Insert(std::make_unique<WaitInterior>(Extent().Grown(-1, -1), slot.waitText_));
  SetFlags(0);
}

WaitWindow::~WaitWindow() {
  // The desktop may go first (the application ends while a window is open).
  if (slot_.window_ == this) slot_.window_ = nullptr;
}

WaitWindowSlot::~WaitWindowSlot() { CloseWaitWindow(); }

tui::Rect WaitWindowBounds(const std::string& text) {
  int l = static_cast<int>(text.size());
  if (l > 80) l = 76;
  int left = (80 - l) / 2 - 2;
  return tui::Rect(left, 8, left + l + 4, 15);
}

void WaitWindowSlot::OpenWaitWindow(const std::string& text) {
  tui::Rect r = WaitWindowBounds(text);
  OpenWaitWindowAt(r.a.x, r.a.y, r.b.x, r.b.y, text);
}

void WaitWindowSlot::OpenWaitWindowAt(int left, int top, int right, int bottom, const std::string& text) {
  // A second window would otherwise stay on the desktop for good.
  CloseWaitWindow();
  waitText_ = text.substr(0, kWaitTextMax);
  auto w = std::make_unique<WaitWindow>(tui::Rect(left, top, right, bottom), "", *this);
  window_ = w.get();
  app_.InsertWindow(std::move(w));
  app_.Refresh();
}

void WaitWindowSlot::CloseWaitWindow() {
  if (!window_) return;
  WaitWindow* w = window_;
  if (tui::Group* owner = w->Owner()) owner->Destroy(w);
  window_ = nullptr;
  app_.Refresh();
}

}  // namespace kelvo::ui

/*
 * Keeps the scroll position of a view in step with up to two scroll bars. Where an axis has a bar,
 * the bar's value decides: SetBars and ScrollTo push a position into it, and ScrollDraw copies the
 * limited result back into delta_. Without a bar, delta_ is limited here.
 */
#include "tui/scroller.h"

#include <algorithm>

namespace kelvo::tui {

namespace {
constexpr int kWheelRows = 3;
}

Scroller::Scroller(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar)
    : View(bounds), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar) {
  AddOptions(ofSelectable);
  SetGrowMode(gfGrowHiX | gfGrowHiY);
}

void Scroller::SetBars() {
  Point size = Size();
  if (hScrollBar_)
    hScrollBar_->SetParams(delta_.x, 0, limit_.x - size.x, std::max(size.x - 1, 1),
                           hScrollBar_->ArrowStep());
  if (vScrollBar_)
    vScrollBar_->SetParams(delta_.y, 0, limit_.y - size.y, std::max(size.y - 1, 1),
                           vScrollBar_->ArrowStep());
}

void Scroller::SetLimit(int x, int y) {
  limit_ = {x, y};
  // Without a bar the position is kept in range here.
  if (!hScrollBar_) delta_.x = std::clamp(delta_.x, 0, std::max(limit_.x - Size().x, 0));
  if (!vScrollBar_) delta_.y = std::clamp(delta_.y, 0, std::max(limit_.y - Size().y, 0));
  SetBars();
  ScrollDraw();
}

// With a limit of 100 rows and a height of 20, y = 95 ends at 80, the last position that still
// fills the view.
void Scroller::ScrollTo(int x, int y) {
  if (hScrollBar_)
    hScrollBar_->SetValue(x);
  else
    delta_.x = std::clamp(x, 0, std::max(limit_.x - Size().x, 0));
  if (vScrollBar_)
    vScrollBar_->SetValue(y);
  else
    delta_.y = std::clamp(y, 0, std::max(limit_.y - Size().y, 0));
  ScrollDraw();
}

void Scroller::ScrollDraw() {
  Point d = delta_;
  if (hScrollBar_) d.x = hScrollBar_->Value();
  if (vScrollBar_) d.y = vScrollBar_->Value();
  // The redraw below is asked for even without movement, since a new limit or size changes the
  // picture too.
  if (d != delta_) delta_ = d;
  DrawView();
}

void Scroller::ChangeBounds(const Rect& bounds) {
  View::ChangeBounds(bounds);
  SetBars();
  ScrollDraw();
}

void Scroller::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == EventKind::Broadcast && event.message.command == cmScrollBarChanged &&
      event.message.info != nullptr &&
      (event.message.info == hScrollBar_ || event.message.info == vScrollBar_)) {
    ScrollDraw();
  } else if (event.what == EventKind::MouseWheel) {
    // From row 4, a wheel of -1 gives row 1; another asks for -2 and ends at 0.
    ScrollTo(delta_.x, delta_.y + event.mouse.wheel * kWheelRows);
    ClearEvent(event);
  }
}

}  // namespace kelvo::tui

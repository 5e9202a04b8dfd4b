// A view onto content larger than itself: delta is the scroll position
// (the content cell shown at the top-left corner), limit the content size.
// Linked scroll bars follow delta and move it; the mouse wheel scrolls.
#pragma once

#include "tui/scroll_bar.h"
#include "tui/view.h"

namespace kelvo::tui {

class Scroller : public View {
 public:
  // Either bar may be null. The bars are usually siblings in the same owner.
  Scroller(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

  Point Delta() const { return delta_; }
  Point Limit() const { return limit_; }
  ScrollBar* HScrollBar() const { return hScrollBar_; }
  ScrollBar* VScrollBar() const { return vScrollBar_; }
  // Content size: the bars range from 0 to limit - size, a page being one
  // less than the view's size.
  void SetLimit(int x, int y);
  void ScrollTo(int x, int y);
  // Takes the position from the bars and redraws when it moved.
  virtual void ScrollDraw();

  void HandleEvent(Event& event) override;
  void ChangeBounds(const Rect& bounds) override;

 protected:
  Point delta_;
  Point limit_;

 private:
  void SetBars();

  ScrollBar* hScrollBar_;
  ScrollBar* vScrollBar_;
};

}  // namespace kelvo::tui

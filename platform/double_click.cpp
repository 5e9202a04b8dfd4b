/*
 * Tracks the left button between events, so a press reported while it is already held does not
 * count; a completed pair clears havePress_.
 */
#include "platform/double_click.h"

namespace kelvo {

void DoubleClickDetector::Apply(MouseInput& mouse, std::int64_t nowMs) {
  bool leftNow = (mouse.buttons & kButtonLeft) != 0;
  bool leftPress = mouse.kind == MouseInput::Kind::Down && leftNow && !leftHeld_;
  leftHeld_ = leftNow;
  if (!leftPress) return;
  bool completes = havePress_ && mouse.x == x_ && mouse.y == y_ && nowMs - atMs_ <= kDoubleClickMs;
  mouse.doubleClick = completes;
  havePress_ = !completes;
  x_ = mouse.x;
  y_ = mouse.y;
  atMs_ = nowMs;
}

}  // namespace kelvo

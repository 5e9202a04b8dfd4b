#include "platform/frame_placement.h"

#include <algorithm>

#include "platform/screen.h"

namespace kelvo {

FramePlacement PlaceFrame(int terminalColumns, int terminalRows) {
  if (terminalColumns < kScreenWidth || terminalRows < kScreenHeight) return {0, 0, false};
  return {(terminalColumns - kScreenWidth) / 2, (terminalRows - kScreenHeight) / 2, true};
}

std::optional<MouseInput> MouseInFrame(const MouseInput& terminalMouse, const FramePlacement& frame,
                                       bool dragFromInside) {
  if (!frame.fits) return std::nullopt;
  MouseInput m = terminalMouse;
  m.x -= frame.left;
  m.y -= frame.top;
  bool inside = m.x >= 0 && m.y >= 0 && m.x < kScreenWidth && m.y < kScreenHeight;
  if (inside) return m;
  // A drag that leaves the frame still ends: its moves and release stay at
  // the edge, so nothing believes the button is still down.
  bool dragging = m.kind == MouseInput::Kind::Up || (m.kind == MouseInput::Kind::Move && m.buttons);
  if (!dragging || !dragFromInside) return std::nullopt;
  m.x = std::clamp(m.x, 0, kScreenWidth - 1);
  m.y = std::clamp(m.y, 0, kScreenHeight - 1);
  return m;
}

}  // namespace kelvo

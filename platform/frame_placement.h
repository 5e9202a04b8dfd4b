// Where the program's 80 x 25 frame sits in a terminal of any size: centred
// in a larger one, nowhere in a smaller one.
#pragma once

#include <optional>

#include "platform/input.h"

namespace kelvo {

struct FramePlacement {
  int left = 0;  // terminal column and row of the frame's top left cell
  int top = 0;
  bool fits = true;
  bool operator==(const FramePlacement&) const = default;
};

FramePlacement PlaceFrame(int terminalColumns, int terminalRows);

// A mouse event in terminal cells moved into the frame. Events outside it
// are dropped (nullopt), except that the moves and release of a drag that
// started inside it (dragFromInside) are held at its edge.
std::optional<MouseInput> MouseInFrame(const MouseInput& terminalMouse, const FramePlacement& frame,
                                       bool dragFromInside);

}  // namespace kelvo

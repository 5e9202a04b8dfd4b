// Marks the second of two quick left presses on one cell as a double click.
#pragma once

#include <cstdint>

#include "platform/input.h"

namespace kelvo {

constexpr int kDoubleClickMs = 400;

class DoubleClickDetector {
 public:
  // Sees every mouse event in order, with the time it arrived (any steady
  // clock in milliseconds), and sets doubleClick on the left press that
  // completes a double click. A third quick press starts a new pair.
  void Apply(MouseInput& mouse, std::int64_t nowMs);

 private:
  bool leftHeld_ = false;
  bool havePress_ = false;  // a single left press that a second one may complete
  int x_ = 0;
  int y_ = 0;
  std::int64_t atMs_ = 0;
};

}  // namespace kelvo

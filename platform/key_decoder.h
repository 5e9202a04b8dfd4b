// Turns the bytes a terminal sends into keys and mouse events. Pure: no I/O
// and no clock; the caller feeds what it read and says when the escape delay
// has passed without more bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace kelvo {

// How long a lone Esc (or a cut-off sequence) waits for the rest of its bytes.
constexpr int kEscapeDelayMs = 30;

// Mouse events come out in terminal cells, 0-based, not yet placed in the
// program's 80 x 25 frame; doubleClick is never set here.
class KeyDecoder {
 public:
  // Decodes as much of the bytes (appended to any pending ones) as is
  // complete and appends the events to out.
  void Feed(std::string_view bytes, std::vector<InputEvent>& out);
  // True when bytes wait for the rest of a sequence; the caller then calls
  // TimeoutElapsed once kEscapeDelayMs pass without new bytes.
  bool HasPending() const { return !pending_.empty(); }
  // Resolves the pending bytes: a lone Esc becomes the Esc key, Esc plus a
  // character the Alt key, anything else cut off is dropped.
  void TimeoutElapsed(std::vector<InputEvent>& out);

 private:
  void Drain(bool final, std::vector<InputEvent>& out);

  std::string pending_;
  std::uint8_t mouseButtons_ = 0;  // buttons held, as the mouse reports tell
  bool skipping_ = false;          // inside an overlong sequence being dropped
};

}  // namespace kelvo

// The spots in the running terminal: as each received line ends, a spot
// line is classified; a needed one takes its status's colour over all the
// rows it took, and row 24 shows it (status, frequency, call, country)
// until a newer needed spot replaces it. Lines that are not spots, and
// spots of no interest, stay as they are.
#pragma once

#include <atomic>
#include <cstdint>

#include "spots/spot_status.h"
#include "terminal/text_area.h"
#include "terminal/views/terminal_window.h"

namespace kelvo::spots_views {

class TerminalSpotMarks {
 public:
  // The context's references outlive the marks; while the terminal runs the
  // logbook is closed, so its statistics are a copy taken before.
  TerminalSpotMarks(const SpotContext& context, terminal_views::TerminalWindow& window);

  // Hooks the marks into the window's text area (before it runs).
  void Attach();
  void OnLineEnd(TextArea& area, int row);

  // Spot lines classified so far (any thread may read it).
  std::uint64_t Classified() const { return classified_.load(std::memory_order_relaxed); }

 private:
  SpotContext context_;
  terminal_views::TerminalWindow& window_;
  std::atomic<std::uint64_t> classified_{0};
};

}  // namespace kelvo::spots_views

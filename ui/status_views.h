// The two one-line views the application keeps up to date from its idle
// hook: the time of day at the right of the menu bar row and the free
// memory at the right of the status line row.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tui/application.h"

namespace kelvo::ui {

class ClockView : public tui::View {
 public:
  explicit ClockView(const tui::Rect& bounds);

  std::uint8_t Refresh = 1;  // seconds between redraws
  // year, month, day, hour, minute, second; all bits set until the first
  // update, so that it always draws.
  std::array<std::uint16_t, 6> LastTime;
  std::string TimeStr;  // at most 10 characters

  // "09:05:07".
  virtual std::string FormatTime(int hour, int minute, int second) const;
  // Reads the application's clock and redraws when the second moved on by
  // Refresh or more.
  virtual void Update();
  void Draw(tui::Canvas& canvas) override;
};

// Bytes in use by the process heap now.
std::int64_t HeapInUse();

// The free-memory figure shown: a budget of 64 MiB less what the heap holds
// now (never below 0), so it shrinks when a window opens and grows back when
// it closes, and always fits the view.
class HeapView : public tui::View {
 public:
  static constexpr std::int64_t kBudget = 64LL * 1024 * 1024;
  explicit HeapView(const tui::Rect& bounds);

  std::int32_t OldMem = 0;  // the figure last drawn

  std::int32_t FreeMemory() const;
  // Redraws when the figure differs from the one last drawn.
  void Update();
  void Draw(tui::Canvas& canvas) override;
};

// Places on an application of 80 x 25: the clock in columns 71..79 of row
// 0, the memory figure in columns 69..78 of row 24.
tui::Rect ClockViewBounds(const tui::Rect& appExtent);
tui::Rect HeapViewBounds(const tui::Rect& appExtent);
// Inserts the views into the application (after its menu bar and status
// line, so they stand on top of them).
ClockView* InsertClockView(tui::Application& app);
HeapView* InsertHeapView(tui::Application& app);

}  // namespace kelvo::ui

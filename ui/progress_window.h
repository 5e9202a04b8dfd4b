// The window whole-logbook operations show while they walk every contact:
// a caption and "  QSO n of m -> p Percent Complete". The operation runs
// without the event loop, so the window puts itself on the screen; it does
// so only when its text changed and, between whole percent steps, at most
// every 50 ms, so a long walk does not spend its time drawing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "tui/application.h"
#include "tui/window.h"
#include "tui/window_guard.h"

namespace kelvo::ui {

// round(100 * current / total), halves away from zero; 100 when total is 0
// (there is nothing left to do).
std::int32_t ProgressPercentage(std::int32_t current, std::int32_t total);
std::string ProgressCounterText(std::int32_t current, std::int32_t total, std::int32_t percentage);

class ProgressWindow : public tui::Window {
 public:
  ProgressWindow(tui::Application& app, const std::string& caption);

  // No redraw (but a window widened for a long total's counter line).
  void SetProgressTotal(std::int32_t total);
  // Recomputes the percentage and shows the counter line.
  void SetProgressValue(std::int32_t current);

  const std::string& Caption() const { return caption_; }
  std::int32_t Current() const { return current_; }
  std::int32_t Total() const { return total_; }
  std::int32_t Percentage() const { return percentage_; }
  std::string CounterText() const { return ProgressCounterText(current_, total_, percentage_); }

 private:
  // Makes the window wide enough for a line of `textWidth` characters.
  void WidenFor(std::size_t textWidth);

  tui::Application& app_;
  std::string caption_;
  std::int32_t current_ = 0;
  std::int32_t total_ = 0;
  std::int32_t percentage_ = 0;
  std::string shownText_;
  std::int32_t shownPercentage_ = -1;
  std::chrono::steady_clock::time_point shownAt_;
};

// Creates the window at columns 15..65, rows 5..13 of the desktop and shows
// it for as long as the returned guard lives; when the guard goes (or is
// closed) the window is removed and what it covered is shown again. A
// caption or a counter line (of the total) longer than the window's
// 46-column lines widens it about the same centre, up to the desktop's
// width, so that the text shows whole.
[[nodiscard]] tui::WindowGuard<ProgressWindow> OpenProgressWindow(tui::Application& app,
                                                                  const std::string& caption);

}  // namespace kelvo::ui

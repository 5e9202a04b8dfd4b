/*
 * Two views keep the last drawn value and compare it with a fresh reading on each Update, so
 * frequent calls cost a redraw only when the display would change. The clock records its value in
 * Update, the heap figure in Draw. The insert functions place both from the application's extent
 * and hand them over to it.
 */
#include "ui/status_views.h"

#include <malloc.h>

#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header does not ship with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kelvo::ui {

ClockView::ClockView(const tui::Rect& bounds) : View(bounds) { LastTime.fill(0xFFFF); }

std::string ClockView::FormatTime(int hour, int minute, int second) const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

void ClockView::Update() {
  tui::Application* app = App();
  if (!app) return;
  DateTime now = app->GetClock().Now();
  // LastTime holds the second last drawn, not last read, so small steps add up until they reach
  // Refresh. The absolute value lets the wrap from 59 to 0 count as 59.
  if (std::abs(now.second - static_cast<int>(LastTime[5])) < Refresh) return;
  LastTime[3] = static_cast<std::uint16_t>(now.hour);
  LastTime[4] = static_cast<std::uint16_t>(now.minute);
  LastTime[5] = static_cast<std::uint16_t>(now.second);
  TimeStr = FormatTime(now.hour, now.minute, now.second).substr(0, 10);
  DrawView();
}

void ClockView::Draw(tui::Canvas& canvas) {
  canvas.Fill(Extent(), ' ', tui::attr::kMenuNormal);
  canvas.Text(0, 0, TimeStr, tui::attr::kMenuNormal);
}

std::int64_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator keeps its own books; malloc's are empty then.
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  // Large blocks live in their own mappings, outside the arena's count.
  struct mallinfo2 m = mallinfo2();
  return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
#endif
}

HeapView::HeapView(const tui::Rect& bounds) : View(bounds) {}

std::int32_t HeapView::FreeMemory() const {
  // With 5000000 bytes in use the figure is 67108864 - 5000000 = 62108864. The limits keep it at
  // nine digits at most, which also makes the narrowing cast lossless.
  std::int64_t free = kBudget - HeapInUse();
  if (free < 0) free = 0;
  if (free > 999999999) free = 999999999;
  return static_cast<std::int32_t>(free);
}

void HeapView::Update() {
  if (FreeMemory() != OldMem) DrawView();
}

void HeapView::Draw(tui::Canvas& canvas) {
  // Recording the figure here makes a redraw from any cause count, so the next Update compares
  // with what is really on the screen.
  OldMem = FreeMemory();
  std::string s = std::to_string(OldMem);
  int w = Size().x;
  canvas.Fill(Extent(), ' ', tui::attr::kMenuNormal);
  // Right-aligned: eight digits in ten columns start at column 2.
  canvas.Text(w - static_cast<int>(s.size()), 0, s, tui::attr::kMenuNormal);
}

tui::Rect ClockViewBounds(const tui::Rect& e) {
  return tui::Rect(e.b.x - 9, e.a.y, e.b.x, e.a.y + 1);
}

tui::Rect HeapViewBounds(const tui::Rect& e) {
  return tui::Rect(e.b.x - 11, e.b.y - 1, e.b.x - 1, e.b.y);
}

ClockView* InsertClockView(tui::Application& app) {
  // The application takes ownership; the returned pointer only refers to the view.
  return app.Insert(std::make_unique<ClockView>(ClockViewBounds(app.Extent())));
}

HeapView* InsertHeapView(tui::Application& app) {
  return app.Insert(std::make_unique<HeapView>(HeapViewBounds(app.Extent())));
}

}  // namespace kelvo::ui

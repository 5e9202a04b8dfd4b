/*
 * Checks the clock and free-memory views, first the time format alone and then both views inserted
 * into an application with an in-memory screen. A manual clock makes the times exact, and each
 * change is shown by an Update followed by a Refresh.
 */
#include "ui/status_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::ui {
namespace {

TEST(ClockViewTest, FormatsEightCharacters) {
  ClockView v(tui::Rect(0, 0, 9, 1));
  EXPECT_EQ(v.FormatTime(0, 0, 0), "00:00:00");
  EXPECT_EQ(v.FormatTime(23, 59, 59), "23:59:59");
  EXPECT_EQ(v.FormatTime(9, 5, 7), "09:05:07");
}

class StatusViewsTest : public ::testing::Test {
 protected:
  MemoryScreen screen;
  test::ScriptedInput input;
  ManualClock clock{DateTime{2026, 12, 20, 12, 0, 0}};
  tui::Application app{screen, input, clock};
  std::string Row(int y) { return screen.Image().RowBytes(y); }
};

TEST_F(StatusViewsTest, TheFirstClockUpdateDrawsAtOnceAndLaterOnesFollowTheSeconds) {
  ClockView* c = InsertClockView(app);
  EXPECT_EQ(c->Bounds(), tui::Rect(71, 0, 80, 1));
  c->Update();
  app.Refresh();
  // The view is nine columns wide, so the eight characters of the time leave one blank.
  EXPECT_EQ(Row(0).substr(71, 9), "12:00:00 ");
  clock.Advance(1);
  c->Update();
  app.Refresh();
  EXPECT_EQ(Row(0).substr(71, 8), "12:00:01");
}

TEST_F(StatusViewsTest, FreeMemoryShrinksWhileMemoryIsTakenAndGrowsBack) {
  HeapView* h = InsertHeapView(app);
  EXPECT_EQ(h->Bounds(), tui::Rect(69, 24, 79, 25));
  app.Refresh();
  const std::int32_t start = h->OldMem;
  EXPECT_GT(start, 0);
  // The number stands at the right of the ten columns, with blanks before it.
  EXPECT_EQ(Row(24).substr(69, 10),
            std::string(10 - std::to_string(start).size(), ' ') + std::to_string(start));
  auto block = std::make_unique<std::vector<char>>(200000, 'x');
  h->Update();
  app.Refresh();
  EXPECT_LE(h->OldMem, start - 200000);
  EXPECT_NE(Row(24).find(std::to_string(h->OldMem)), std::string::npos);
  block.reset();
  h->Update();
  app.Refresh();
  // Only half of the 200000 bytes must be seen to return, since other allocations may have
  // happened since the start.
  EXPECT_GT(h->OldMem, start - 100000);
}

}  // namespace
}  // namespace kelvo::ui

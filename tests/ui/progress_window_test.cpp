/*
 * Checks the percentage arithmetic alone, then drives a progress window from the test thread and
 * reads its caption and counter rows back from an in-memory screen. The total is set before the
 * value, and the counter row shows both with the percentage. The window is 50 columns wide and
 * centred until a longer caption or counter widens it.
 */
#include "ui/progress_window.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::ui {
namespace {

// 1 of 8 is 12.5 and gives 13, 3 of 8 is 37.5 and gives 38. A total of 0 gives 100, so nothing is
// divided by zero.
TEST(ProgressPercentageTest, RoundsHalvesAwayFromZero) {
  struct Case {
    std::int32_t current, total, want;
  } cases[] = {{5, 20, 25}, {1, 3, 33},  {2, 3, 67},    {1, 8, 13},
               {3, 8, 38},  {0, 0, 100}, {20, 20, 100}, {0, 7, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ProgressPercentage(c.current, c.total), c.want) << c.current << " of " << c.total;
}

// The operations that show the window run without the event loop, so the
// window is driven from the test thread.
class ProgressTest : public ::testing::Test {
 protected:
  MemoryScreen screen;
  test::ScriptedInput input;
  ManualClock clock;
  tui::Application app{screen, input, clock};
  // Window rows 2 and 4, from window column 2: screen rows 1 + 5 + 2 and
  // 1 + 5 + 4, from column 17.
  std::string Caption() { return screen.Image().RowBytes(8).substr(17, 46); }
  // The 46 columns are the window's 50 less a frame and a margin column on each side. This holds
  // only at the standard width, as a wider window starts further left.
  std::string Counter() { return screen.Image().RowBytes(10).substr(17, 46); }
  bool CounterStartsWith(const std::string& text) {
    return Counter().substr(0, text.size()) == text;
  }
};

TEST_F(ProgressTest, ShowsCaptionAndCounter) {
  auto w = OpenProgressWindow(app, "  Rebuilding Summary - Please Wait...  ");
  EXPECT_EQ(Caption().substr(0, 39), "  Rebuilding Summary - Please Wait...  ");
  w->SetProgressTotal(20);
  w->SetProgressValue(5);
  EXPECT_TRUE(CounterStartsWith("  QSO 5 of 20 -> 25 Percent Complete ")) << Counter();
  w.Close();
  EXPECT_EQ(w.get(), nullptr);
  EXPECT_EQ(Counter().find("QSO"), std::string::npos);
}

TEST_F(ProgressTest, AnEmptyLogShowsAHundredPercent) {
  auto w = OpenProgressWindow(app, "Packing");
  // No total was set, so it is still 0 and the counter takes the 0 of 0 case.
  w->SetProgressValue(0);
  EXPECT_TRUE(CounterStartsWith("  QSO 0 of 0 -> 100 Percent Complete ")) << Counter();
}

TEST_F(ProgressTest, AMillionUpdatesDoNotFlushAMillionFrames) {
  auto w = OpenProgressWindow(app, "Merging");
  const std::int32_t total = 1000000;
  w->SetProgressTotal(total);
  // Counted from here so that the frames drawn by opening the window do not matter.
  int before = screen.ShowCount();
  for (std::int32_t i = 1; i <= total; ++i) w->SetProgressValue(i);
  int frames = screen.ShowCount() - before;
  EXPECT_GE(frames, 100);  // every whole percent is shown
  // The bound leaves room for some extra frames but fails if drawing follows the number of
  // updates.
  EXPECT_LT(frames, 5000) << frames;
}

// Screen row y between the window's frame lines, and where they stand.
struct FramedRow {
  int left = -1, right = -1;
  std::string inside;
};
// BA is the double vertical bar of code page 437. A failed search becomes -1, so a row with no
// bar, or with only one, leaves the inside empty.
FramedRow Framed(const std::string& row) {
  FramedRow r;
  r.left = static_cast<int>(row.find('\xBA'));
  r.right = static_cast<int>(row.rfind('\xBA'));
  if (r.left >= 0 && r.right > r.left) r.inside = row.substr(r.left + 1, r.right - r.left - 1);
  return r;
}

// The last caption has 48 characters; with a margin and a frame column on each side that makes 52,
// centred from (80 - 52) / 2 = 14 to 65. The total of 2,147,483,647 is the largest the counter's
// type can hold.
TEST_F(ProgressTest, LongNumbersAndCaptionsWidenTheWindowAndShowWhole) {
  struct Case {
    std::string caption;
    std::int32_t total;
    int left, right;  // the frame's columns on the screen
  } cases[] = {
      {"Packing", 20, 15, 64},  // the window of 50 columns
      {"Packing", 1'000'000, 14, 65},
      {"Packing", 12'345'678, 13, 66},
      {"Packing", 2'147'483'647, 11, 68},
      {"Merging LOG1.KLV and SECOND.KLV - Please Wait...", 5, 14, 65},
  };
  for (const auto& c : cases) {
    auto w = OpenProgressWindow(app, c.caption);
    w->SetProgressTotal(c.total);
    w->SetProgressValue(c.total);
    const std::string counter = ProgressCounterText(c.total, c.total, 100);
    FramedRow captionRow = Framed(screen.Image().RowBytes(8)),
              counterRow = Framed(screen.Image().RowBytes(10));
    EXPECT_EQ(counterRow.left, c.left) << counter;
    EXPECT_EQ(counterRow.right, c.right) << counter;
    // Position 0 inside the frame is the margin, so the text starts at 1.
    EXPECT_EQ(counterRow.inside.substr(1, counter.size()), counter) << counter;
    EXPECT_EQ(captionRow.inside.substr(1, c.caption.size()), c.caption) << c.caption;
    w.Close();
  }
}

}  // namespace
}  // namespace kelvo::ui

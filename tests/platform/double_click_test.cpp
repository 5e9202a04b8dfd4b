/*
 * Feeds timed mouse events to a double-click detector and checks which presses come out marked as
 * double. ExpectClicks runs a list through one detector in order, so each event is judged in the
 * light of those before it. The times are plain numbers, so no test has to wait.
 */
#include "platform/double_click.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

MouseInput Press(int x, int y, std::uint8_t buttons = kButtonLeft) {
  return MouseInput{MouseInput::Kind::Down, x, y, buttons, false};
}
MouseInput Release(int x, int y) { return MouseInput{MouseInput::Kind::Up, x, y, 0, false}; }

struct Click {
  MouseInput mouse;
  std::int64_t atMs;
  bool expectDouble;
};

void ExpectClicks(const char* name, const std::vector<Click>& clicks) {
  DoubleClickDetector detector;
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    // Apply sets the flag on the event it is given, so it gets a copy and the list stays const.
    MouseInput m = clicks[i].mouse;
    detector.Apply(m, clicks[i].atMs);
    EXPECT_EQ(m.doubleClick, clicks[i].expectDouble) << name << ", event " << i;
  }
}

TEST(DoubleClick, SecondQuickPressOnTheSameCell) {
  ExpectClicks("quick pair", {{Press(3, 4), 1000, false},
                              {Release(3, 4), 1050, false},
                              {Press(3, 4), 1300, true},
                              {Release(3, 4), 1350, false}});
  // A gap of exactly kDoubleClickMs still counts; one millisecond more does not.
  ExpectClicks(
      "at the limit",
      {{Press(3, 4), 0, false}, {Release(3, 4), 10, false}, {Press(3, 4), kDoubleClickMs, true}});
  ExpectClicks("too slow", {{Press(3, 4), 0, false},
                            {Release(3, 4), 10, false},
                            {Press(3, 4), kDoubleClickMs + 1, false}});
  ExpectClicks("other cell",
               {{Press(3, 4), 0, false}, {Release(3, 4), 10, false}, {Press(4, 4), 100, false}});
  // A double click uses up both presses: the one at 200 follows after only 100 ms but starts a new
  // pair, which the one at 300 completes.
  ExpectClicks("third press starts anew", {{Press(1, 1), 0, false},
                                           {Release(1, 1), 10, false},
                                           {Press(1, 1), 100, true},
                                           {Release(1, 1), 110, false},
                                           {Press(1, 1), 200, false},
                                           {Release(1, 1), 210, false},
                                           {Press(1, 1), 300, true}});
  ExpectClicks("right button does not count", {{Press(1, 1, kButtonRight), 0, false},
                                               {Release(1, 1), 10, false},
                                               {Press(1, 1, kButtonRight), 100, false}});
  // The second event adds the right button to a left one already down, so it is no second left
  // press.
  ExpectClicks("right press while left is held",
               {{Press(1, 1), 0, false}, {Press(1, 1, kButtonLeft | kButtonRight), 50, false}});
}

}  // namespace
}  // namespace kelvo

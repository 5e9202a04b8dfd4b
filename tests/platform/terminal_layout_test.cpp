#include <gtest/gtest.h>

#include "platform/frame_placement.h"
#include "platform/terminal_colours.h"

namespace kelvo {
namespace {

TEST(TerminalColours, PcAttributesOnEachKindOfTerminal) {
  struct Case {
    std::uint8_t attr;
    int terminalColours;
    CellColours expected;
  };
  const Case cases[] = {
      {0x07, 16, {7, 0, false, false}},   // light grey on black
      {0x1F, 16, {15, 4, false, false}},  // white on blue
      {0x4E, 16, {11, 1, false, false}},  // yellow on red
      {0x36, 16, {3, 6, false, false}},   // brown on cyan
      {0x98, 16, {8, 12, false, false}},  // dark grey on light blue
      {0x1F, 8, {7, 4, true, false}},     // bright shows bold
      {0x9E, 8, {3, 4, true, false}},     // a bright background shows dark
      {0x70, 0, {7, 0, false, true}},     // without colour: reverse
      {0x0F, 0, {7, 0, true, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColoursForAttr(c.attr, c.terminalColours), c.expected)
        << "attr " << int(c.attr) << " on " << c.terminalColours << " colours";
  }
}

TEST(FramePlacement, CentredWhenLargerAndMissingWhenSmaller) {
  EXPECT_EQ(PlaceFrame(80, 25), (FramePlacement{0, 0, true}));
  EXPECT_EQ(PlaceFrame(100, 30), (FramePlacement{10, 2, true}));
  EXPECT_EQ(PlaceFrame(81, 26), (FramePlacement{0, 0, true}));
  EXPECT_FALSE(PlaceFrame(79, 40).fits);
  EXPECT_FALSE(PlaceFrame(200, 24).fits);
}

TEST(FramePlacement, MouseEventsMoveIntoTheFrame) {
  using Kind = MouseInput::Kind;
  const FramePlacement frame{10, 2, true};
  struct Case {
    MouseInput in;
    bool dragFromInside;
    std::optional<MouseInput> out;
  };
  const Case cases[] = {
      {{Kind::Down, 10, 2, kButtonLeft}, false, MouseInput{Kind::Down, 0, 0, kButtonLeft}},
      {{Kind::Down, 89, 26, kButtonLeft}, false, MouseInput{Kind::Down, 79, 24, kButtonLeft}},
      {{Kind::Down, 9, 5, kButtonLeft}, false, std::nullopt},  // left of the frame
      {{Kind::Down, 90, 5, kButtonLeft}, true, std::nullopt},  // right of it
      {{Kind::WheelUp, 20, 27, 0}, false, std::nullopt},       // below it
      {{Kind::Move, 95, 5, 0}, true, std::nullopt},
      {{Kind::Up, 95, 5, 0}, false, std::nullopt},  // a click outside
      // A drag from inside that leaves the frame ends at its edge.
      {{Kind::Move, 95, 0, kButtonLeft}, true, MouseInput{Kind::Move, 79, 0, kButtonLeft}},
      {{Kind::Up, 3, 40, 0}, true, MouseInput{Kind::Up, 0, 24, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MouseInFrame(c.in, frame, c.dragFromInside), c.out) << c.in.x << "," << c.in.y;
  }
  EXPECT_EQ(MouseInFrame({Kind::Down, 1, 1, kButtonLeft}, FramePlacement{0, 0, false}, false),
            std::nullopt);
}

}  // namespace
}  // namespace kelvo

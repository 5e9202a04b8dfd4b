/*
 * Checks that a scroller, its two scroll bars and the text it draws stay in step under keys, bar
 * clicks, a thumb drag and the wheel. Input reaches a bar, the bar's value moves the scroller's
 * delta, and the sheet redraws from that delta, so the tests compare both the delta and the
 * coordinates on the screen. The views live on the program thread, and the pointers to them are
 * read only before Finish ends it.
 */
#include "tui/scroller.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/testing/test_session.h"
#include "tui/window.h"

namespace kelvo::tui {
namespace {

// Content of 100 x 50 cells; each row shows its content coordinates.
class Sheet : public Scroller {
 public:
  using Scroller::Scroller;
  // The fill must come first: without it a shorter label such as "0,4" would leave the last digit
  // of an earlier "0,40" standing.
  void Draw(Canvas& c) override {
    c.Fill(Extent(), ' ', 0x1E);
    for (int y = 0; y < Size().y; ++y)
      c.Text(0, y, std::to_string(delta_.x) + "," + std::to_string(delta_.y + y), 0x1E);
  }
};

// A window (20, 2, 60, 14) with a 38 x 10 sheet, a vertical bar in the right
// frame and a horizontal bar in the bottom frame.
constexpr int kLeft = 20, kTop = 3;

// Builds the window on the program thread and keeps plain pointers to views that the window owns.
// They are set once Start has run and dangle after the session finishes.
struct SheetWindow {
  test::TestSession& s;
  Sheet* sheet = nullptr;
  ScrollBar* vbar = nullptr;
  ScrollBar* hbar = nullptr;
  void Start() {
    s.Start([this] {
      Application app(s.Screen(), s.Input(), s.Clock());
      auto w = std::make_unique<Window>(Rect(20, 2, 60, 14), "Sheet");
      w->SetFlags(wfMove | wfClose);  // no resize corner over the bar's end
      vbar = w->Insert(std::make_unique<ScrollBar>(Rect(39, 1, 40, 11)));
      hbar = w->Insert(std::make_unique<ScrollBar>(Rect(1, 11, 39, 12)));
      // Post-processing lets the bars see keys that the focused view has left unhandled; the sheet
      // itself has no key code here.
      vbar->AddOptions(ofPostProcess);
      hbar->AddOptions(ofPostProcess);
      sheet = w->Insert(std::make_unique<Sheet>(Rect(1, 1, 39, 11), hbar, vbar));
      // With a 38 x 10 view the largest delta is 100 - 38 = 62 across and 50 - 10 = 40 down.
      sheet->SetLimit(100, 50);
      app.InsertWindow(std::move(w));
      app.Run();
    });
  }
};

TEST(ScrollerTest, BarsTakeTheScrollKeysTheFocusedViewLeaves) {
  // A page is one cell less than the view, so 9 rows or 37 columns; the end positions are 40 and
  // 62.
  struct Case {
    const char* what;
    std::vector<KeyInput> keys;
    Point delta;
  } cases[] = {
      {"down", {Key(KeyCode::Down), Key(KeyCode::Down)}, {0, 2}},
      {"up stops at the top", {Key(KeyCode::Up)}, {0, 0}},
      {"page down is one less than the height", {Key(KeyCode::PgDn)}, {0, 9}},
      {"ctrl-page down goes to the end", {Key(KeyCode::PgDn, kModCtrl)}, {0, 40}},
      {"right", {Key(KeyCode::Right)}, {1, 0}},
      {"ctrl-right is a page sideways", {Key(KeyCode::Right, kModCtrl)}, {37, 0}},
      {"end goes to the right end", {Key(KeyCode::End)}, {62, 0}},
  };
  for (const auto& c : cases) {
    test::TestSession s;
    SheetWindow w{s};
    w.Start();
    for (const auto& k : c.keys) s.Press(k);
    EXPECT_EQ(w.sheet->Delta(), c.delta) << c.what;
    std::string shown = std::to_string(c.delta.x) + "," + std::to_string(c.delta.y);
    // The sheet's top-left cell is one in from the frame, and its text must name the same delta.
    EXPECT_EQ(s.RowBytes(kTop + 1).substr(kLeft + 1, shown.size()), shown) << c.what;
    s.Finish();
  }
}

TEST(ScrollerTest, MouseOnTheBarsAndTheWheelScroll) {
  test::TestSession s;
  SheetWindow w{s};
  w.Start();
  const int barX = kLeft + 39;
  // Bar rows 0..9 are screen rows kTop + 1 .. kTop + 10: arrows at both ends.
  EXPECT_EQ(static_cast<std::uint8_t>(s.RowBytes(kTop + 1)[barX]), 0x1E);
  EXPECT_EQ(static_cast<std::uint8_t>(s.RowBytes(kTop + 2)[barX]), 0xFE) << "thumb at the top";
  // Bar row 9 is the lower arrow and moves one line. The later click on bar row 6 adds a page of
  // 9, giving 10.
  s.Click(barX, kTop + 10);
  EXPECT_EQ(w.sheet->Delta().y, 1);
  s.Click(barX, kTop + 7);  // the page area below the thumb
  EXPECT_EQ(w.sheet->Delta().y, 10);
  // The thumb has moved with the value, so its row is asked for rather than assumed.
  s.MouseDown(barX, kTop + 1 + w.vbar->ThumbPos());
  s.MouseMove(barX, kTop + 9);  // the last track cell
  s.MouseUp(barX, kTop + 9);
  EXPECT_EQ(w.sheet->Delta().y, 40);
  EXPECT_EQ(static_cast<std::uint8_t>(s.RowBytes(kTop + 9)[barX]), 0xFE);
  EXPECT_EQ(s.RowBytes(kTop + 1).substr(kLeft + 1, 4), "0,40");
  InputEvent wheel;
  wheel.kind = InputEvent::Kind::Mouse;
  wheel.mouse = MouseInput{MouseInput::Kind::WheelUp, kLeft + 5, kTop + 5, 0, false};
  s.Input().Push(wheel);
  s.WaitIdle();
  // One wheel step goes back three lines, from 40 to 37.
  EXPECT_EQ(w.sheet->Delta().y, 37);
  s.Click(kLeft + 38, kTop + 11);  // the horizontal bar's right arrow
  EXPECT_EQ(w.sheet->Delta().x, 1);
  s.Finish();
}

TEST(ScrollerTest, KeysTheFocusedLineTakesDoNotReachTheBar) {
  test::TestSession s;
  ScrollBar* bar = nullptr;
  InputLine* line = nullptr;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    Dialog d(Rect(10, 5, 50, 15), "D");
    line = d.Insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 10));
    bar = d.Insert(std::make_unique<ScrollBar>(Rect(2, 8, 30, 9)));
    bar->AddOptions(ofPostProcess);
    // The value starts at 5 in the range 0 to 10, with a page of 4.
    bar->SetParams(5, 0, 10, 4, 1);
    line->SetText("abc");
    app.ExecDialog(d);
  });
  s.Press(KeyCode::Right);
  EXPECT_EQ(line->CurPos(), 1);
  EXPECT_EQ(bar->Value(), 5);
  // The input line leaves this key alone, so it passes on to the bar, which pages from 5 to 9.
  s.Press(KeyCode::Right, kModCtrl);
  EXPECT_EQ(bar->Value(), 9);
  s.Finish();
}

}  // namespace
}  // namespace kelvo::tui

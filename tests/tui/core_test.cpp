#include <gtest/gtest.h>

#include <atomic>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

// A selectable view with a two-byte data record that shows its value.
class Field : public View {
 public:
  Field(const Rect& r, std::uint16_t v) : View(r), value(v) { AddOptions(ofSelectable); }
  std::size_t DataSize() const override { return 2; }
  void GetData(ByteSpan rec) override { PutU16(rec, 0, value); }
  void SetData(ConstByteSpan rec) override { value = GetU16(rec, 0); }
  void Draw(Canvas& c) override {
    c.Text(0, 0, GetState(sfFocused) ? ">" + std::to_string(value) : " " + std::to_string(value),
           0x1F);
  }
  void HandleEvent(Event& e) override {
    View::HandleEvent(e);
    if (e.IsChar('+')) {
      ++value;
      DrawView();
      ClearEvent(e);
    }
  }
  std::uint16_t value;
};

class CoreTest : public ::testing::Test {
 protected:
  test::TestSession s;
};

TEST_F(CoreTest, DialogDataWalksItsControlsInInsertionOrder) {
  Dialog d(Rect(0, 0, 20, 6), "D");
  d.Insert(std::make_unique<Field>(Rect(1, 1, 6, 2), 1));
  d.Insert(std::make_unique<Field>(Rect(1, 2, 6, 3), 2));
  EXPECT_EQ(d.DataSize(), 4u);
  std::vector<std::uint8_t> rec = {7, 0, 9, 1};
  d.SetData(rec);
  std::vector<std::uint8_t> out(4);
  d.GetData(out);
  EXPECT_EQ(out, rec);
}

TEST_F(CoreTest, EscEndsAModalDialogWithCancelAndTabMovesTheFocus) {
  Command result = 0;
  Field* second = nullptr;
  int secondValue = 0;  // read while the dialog still lives
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    Dialog d(Rect(10, 5, 40, 12), "Test");
    d.Insert(std::make_unique<Field>(Rect(2, 2, 10, 3), 1));
    second = d.Insert(std::make_unique<Field>(Rect(2, 3, 10, 4), 5));
    result = app.ExecDialog(d);
    secondValue = second->value;
  });
  EXPECT_TRUE(s.Shows(" Test "));
  EXPECT_NE(s.Row(1 + 5 + 2).find(">1"), std::string::npos) << s.Row(8);
  s.Press(KeyCode::Tab);
  s.Type("++");
  EXPECT_NE(s.Row(1 + 5 + 3).find(">7"), std::string::npos) << s.Row(9);
  s.Press(KeyCode::Tab, kModShift);
  EXPECT_NE(s.Row(1 + 5 + 2).find(">1"), std::string::npos);
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(result, cmCancel);
  EXPECT_EQ(secondValue, 7);
}

TEST_F(CoreTest, ClickingTheCloseIconCancelsAndCommandsEndTheModalRun) {
  Command first = 0, second = 0;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    Dialog d(Rect(10, 5, 40, 12), "Test");
    first = app.ExecDialog(d);
    Dialog e(Rect(10, 5, 40, 12), "Again");
    app.PutEvent(Event::MakeCommand(cmYes));
    second = app.ExecDialog(e);
  });
  // The close icon sits at columns 2..4 of the top frame row (desktop row 5).
  s.Click(10 + 3, 1 + 5);
  s.Finish();
  EXPECT_EQ(first, cmCancel);
  EXPECT_EQ(second, cmYes);
}

TEST_F(CoreTest, IdleTasksRunAtEveryIdleMomentUntilRemoved) {
  std::atomic<int> first{0}, second{0};
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    int secondId = 0;
    // The first task removes the second once it has run twice.
    app.AddIdleTask([&] {
      if (++first == 2) app.RemoveIdleTask(secondId);
    });
    secondId = app.AddIdleTask([&] { ++second; });
    app.Run();
  });
  s.Tick();
  s.Tick();
  s.Tick();
  s.Finish();
  EXPECT_GE(first.load(), 3);
  EXPECT_EQ(second.load(), 1) << "removed by the first task before its second run";
}

TEST_F(CoreTest, ScriptEndClosesTheApplication) {
  Command result = 0;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    result = app.Run();
  });
  EXPECT_EQ(s.RowBytes(5)[3], '\xB0');  // the shaded desktop
  s.Finish();
  EXPECT_EQ(result, cmQuit);
}

}  // namespace
}  // namespace kelvo::tui

namespace kelvo::tui {
namespace {

TEST(WindowMouse, TheTitleBarMovesAWindowAndTheCornerResizesIt) {
  test::TestSession s;
  Rect moved, resized;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    Window* w = app.InsertWindow(std::make_unique<Window>(Rect(10, 5, 40, 15), "Moving", 1));
    app.Run();
    moved = w->Bounds();
    resized = moved;
  });
  // Grab the title bar (desktop row 5 is screen row 6) and drag it.
  s.MouseDown(20, 6);
  s.MouseMove(25, 8);
  s.MouseUp(25, 8);
  EXPECT_TRUE(s.Shows("Moving"));
  EXPECT_NE(s.Row(8).find("Moving"), std::string::npos) << s.Row(8);
  // The bottom-right corner now sits at screen column 44, row 17.
  s.MouseDown(44, 17);
  s.MouseMove(54, 20);
  s.MouseUp(54, 20);
  // The frame follows: its resize corner now stands in column 54.
  EXPECT_EQ(s.RowBytes(20)[54], '\xD9') << s.Row(20);
  EXPECT_EQ(s.RowBytes(20)[53], '\xC4') << s.Row(20);
  s.Finish();
  EXPECT_EQ(moved, Rect(15, 7, 55, 20));
}

}  // namespace
}  // namespace kelvo::tui

namespace kelvo::tui {
namespace {

TEST(WindowMouse, AClickBesideAModalDialogOnItsTitleRowDoesNotMoveIt) {
  test::TestSession s;
  Rect after;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    Dialog d(Rect(20, 5, 50, 12), "Still");
    app.ExecDialog(d);
    after = d.Bounds();
  });
  s.MouseDown(2, 6);  // the dialog's title row, left of the dialog
  s.MouseMove(8, 9);
  s.MouseUp(8, 9);
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(after, Rect(20, 5, 50, 12));
}

}  // namespace
}  // namespace kelvo::tui

namespace kelvo::tui {
namespace {

// The icons of a passive window are not drawn, so a click where they would
// stand only brings the window to the front; once active the icons work.
TEST(WindowMouse, AClickOnAPassiveWindowsIconSpotsOnlySelectsIt) {
  struct Case {
    const char* what;
    int x;  // column of the click on the title row, relative to the window
  };
  for (Case c : {Case{"close icon", 3}, Case{"zoom icon", 26}}) {
    test::TestSession s;
    Rect back;
    std::size_t windows = 0;
    s.Start([&] {
      Application app(s.Screen(), s.Input(), s.Clock());
      Window* w = app.InsertWindow(std::make_unique<Window>(Rect(5, 3, 35, 13), "Back", 1));
      app.InsertWindow(std::make_unique<Window>(Rect(40, 3, 70, 13), "Front", 2));
      app.Run();
      windows = app.GetDesktop()->Children().size();
      if (windows == 2) back = w->Bounds();
    });
    s.Click(5 + c.x, 1 + 3);
    // Now the back window is the active one: its frame is double-lined.
    EXPECT_EQ(s.RowBytes(1 + 3)[5], '\xC9') << c.what;
    s.Finish();
    EXPECT_EQ(windows, 2u) << c.what;
    EXPECT_EQ(back, Rect(5, 3, 35, 13)) << c.what;
  }
}

TEST(WindowMouse, TheCloseIconOfTheActiveWindowClosesIt) {
  test::TestSession s;
  std::size_t windows = 0;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    app.InsertWindow(std::make_unique<Window>(Rect(5, 3, 35, 13), "Only", 1));
    app.Run();
    windows = app.GetDesktop()->Children().size();
  });
  s.Click(5 + 3, 1 + 3);
  EXPECT_FALSE(s.Shows("Only"));
  s.Finish();
  EXPECT_EQ(windows, 0u);
}

}  // namespace
}  // namespace kelvo::tui

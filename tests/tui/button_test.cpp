#include "tui/button.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

constexpr int kLeft = 10, kTop = 6;  // screen position of the dialog's corner
// "~Y~es" at (5, 7, 15, 9): its title stands at local columns 8..10 of row 7;
// these are the columns of the letters after the hot ones.
constexpr int kYesX = kLeft + 9, kYesY = kTop + 7;
constexpr int kNoX = kLeft + 24;

struct ButtonDialog {
  test::TestSession& s;
  Command result = 0;
  InputLine* line = nullptr;
  Button* yes = nullptr;
  Button* no = nullptr;

  // setup runs on the program thread before the dialog opens.
  void Start(std::function<void(Application&)> setup = {}) {
    s.Start([this, setup] {
      Application app(s.Screen(), s.Input(), s.Clock());
      if (setup) setup(app);
      Dialog d(Rect(10, 5, 50, 17), "Buttons");
      line = d.Insert(std::make_unique<InputLine>(Rect(3, 2, 20, 3), 10));
      yes = d.Insert(std::make_unique<Button>(Rect(5, 7, 15, 9), "~Y~es", cmYes, bfDefault));
      no = d.Insert(std::make_unique<Button>(Rect(20, 7, 30, 9), "~N~o", cmNo, bfNormal));
      result = app.ExecDialog(d);
    });
  }
};

TEST(ButtonTest, HotLettersAndEnterEndTheDialog) {
  struct Case {
    const char* what;
    int tabs;  // Tab presses before the key: 0 input line, 1 Yes, 2 No
    KeyInput key;
    Command expected;  // cmCancel: the key ended nothing, Esc did
  } cases[] = {
      {"Enter in the line presses the default", 0, Key(KeyCode::Enter), cmYes},
      {"Alt-N from the line", 0, AltKey('n'), cmNo},
      {"bare n in the line is text", 0, CharKey('n'), cmCancel},
      {"bare n on the Yes button", 1, CharKey('n'), cmNo},
      {"Space on the No button", 2, CharKey(' '), cmNo},
      {"Enter on the No button", 2, Key(KeyCode::Enter), cmNo},
  };
  for (const auto& c : cases) {
    test::TestSession s;
    ButtonDialog d{s};
    d.Start();
    for (int i = 0; i < c.tabs; ++i) s.Press(KeyCode::Tab);
    s.Press(c.key);
    if (!s.Finished()) s.Press(KeyCode::Esc);
    s.Finish();
    EXPECT_EQ(d.result, c.expected) << c.what;
  }
}

TEST(ButtonTest, FocusedButtonTakesTheDefaultLook) {
  test::TestSession s;
  ButtonDialog d{s};
  d.Start();
  EXPECT_EQ(s.AttrAt(kYesX, kYesY), ColorOf(Scheme::Gray, Role::ButtonDefault));
  EXPECT_EQ(s.AttrAt(kNoX, kYesY), ColorOf(Scheme::Gray, Role::ButtonNormal));
  s.Press(KeyCode::Tab);
  s.Press(KeyCode::Tab);
  EXPECT_EQ(s.AttrAt(kYesX, kYesY), ColorOf(Scheme::Gray, Role::ButtonNormal));
  EXPECT_EQ(s.AttrAt(kNoX, kYesY), ColorOf(Scheme::Gray, Role::ButtonSelected));
  s.Press(KeyCode::Tab);  // back in the line: Yes is the default again
  EXPECT_EQ(s.AttrAt(kYesX, kYesY), ColorOf(Scheme::Gray, Role::ButtonDefault));
  s.Finish();
}

TEST(ButtonTest, DisabledCommandGreysTheButtonAndIgnoresItsKeysAndClicks) {
  test::TestSession s;
  ButtonDialog d{s};
  d.Start([](Application& app) { app.DisableCommand(cmYes); });
  EXPECT_EQ(s.AttrAt(kYesX, kYesY), ColorOf(Scheme::Gray, Role::ButtonDisabled));
  s.Click(kYesX, kYesY);
  s.Press(AltKey('y'));
  s.Press(KeyCode::Enter);
  EXPECT_FALSE(s.Finished());
  s.Press(KeyCode::Tab);  // Tab skips the greyed button
  EXPECT_TRUE(d.no->GetState(sfFocused));
  s.Finish();
  EXPECT_EQ(d.result, cmCancel);
}

// Greys its command when '-' is typed, as a dialog does when its data change.
class CommandSwitch : public View {
 public:
  CommandSwitch() : View(Rect(0, 0, 0, 0)) { AddOptions(ofPreProcess); }
  void HandleEvent(Event& e) override {
    if (e.IsChar('-')) {
      App()->DisableCommand(kDelete);
      ClearEvent(e);
    }
  }
  static constexpr Command kDelete = 150;
};

// The focus never rests on a greyed button: not when the dialog opens on
// one, nor when its command is disabled while it has the focus.
TEST(ButtonTest, AGreyedButtonHandsTheFocusOn) {
  for (bool disabledAtOpen : {true, false}) {
    test::TestSession s;
    Command result = 0;
    s.Start([&] {
      Application app(s.Screen(), s.Input(), s.Clock());
      if (disabledAtOpen) app.DisableCommand(CommandSwitch::kDelete);
      Dialog d(Rect(10, 5, 50, 17), "Greyed");
      d.Insert(std::make_unique<CommandSwitch>());
      d.Insert(std::make_unique<Button>(Rect(5, 7, 17, 9), "~D~elete", CommandSwitch::kDelete,
                                        bfNormal));
      d.Insert(std::make_unique<Button>(Rect(20, 7, 30, 9), "O~K~", cmOK, bfNormal));
      result = app.ExecDialog(d);
    });
    if (!disabledAtOpen) s.Type("-");
    s.Type(" ");  // presses the focused button
    s.Finish();
    EXPECT_EQ(result, cmOK) << "disabled at open: " << disabledAtOpen;
  }
}

TEST(ButtonTest, MouseShowsThePressAndFiresOnlyOnReleaseInside) {
  test::TestSession s;
  ButtonDialog d{s};
  d.Start();
  int shadowX = kLeft + 14;
  EXPECT_EQ(static_cast<std::uint8_t>(s.RowBytes(kYesY)[shadowX]), 0xDC);
  s.MouseDown(kYesX, kYesY);
  EXPECT_EQ(s.RowBytes(kYesY)[shadowX], ' ') << "pressed: the shadow is gone";
  EXPECT_EQ(s.RowBytes(kYesY).substr(kYesX, 3), "Yes") << "and the face moved right";
  s.MouseMove(kYesX, kYesY + 5);
  EXPECT_EQ(static_cast<std::uint8_t>(s.RowBytes(kYesY)[shadowX]), 0xDC);
  s.MouseUp(kYesX, kYesY + 5);
  EXPECT_FALSE(s.Finished());
  s.Click(kYesX, kYesY);
  s.Finish();
  EXPECT_EQ(d.result, cmYes);
}

}  // namespace
}  // namespace kelvo::tui

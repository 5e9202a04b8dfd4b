/*
 * Checks who owns a window and when it leaves the screen, first for a guard that shows a window
 * during long work, then for a window that closes itself. The guard tests run without an event
 * loop: creating the guard must paint the window at once, and ending it must erase it. The last
 * test needs a running loop, because the window is destroyed only after its event has been
 * handled.
 */
#include "tui/window_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

// Long operations show their windows without the event loop, so these run
// on the test thread and read the screen.
class WindowGuardTest : public ::testing::Test {
 protected:
  // The screen, input and clock are declared before the application that is given them, so they
  // are built first and destroyed last.
  MemoryScreen screen;
  test::ScriptedInput input;
  ManualClock clock;
  Application app{screen, input, clock};
  bool OnScreen(const std::string& text) {
    for (int y = 0; y < kScreenHeight; ++y)
      if (screen.Image().RowBytes(y).find(text) != std::string::npos) return true;
    return false;
  }
  WindowGuard<Window> Show(const std::string& title) {
    auto w = std::make_unique<Window>(Rect(10, 5, 40, 10), title);
    w->SetFlags(0);
    return WindowGuard<Window>(app, std::move(w));
  }
};

TEST_F(WindowGuardTest, TheWindowStandsOnTheScreenWhileTheGuardLivesEvenWhenTheWorkThrows) {
  try {
    // The guard lives inside the try block, so unwinding destroys it before the handler runs.
    WindowGuard<Window> busy = Show("Busy");
    EXPECT_TRUE(OnScreen("Busy"));
    throw std::runtime_error("disk gone");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(OnScreen("Busy"));
  // Erasing the picture is not enough; the desktop must have let go of the window too.
  EXPECT_TRUE(app.GetDesktop()->Children().empty());
}

TEST_F(WindowGuardTest, ClosingTwiceOrMovingTakesTheWindowOffOnce) {
  WindowGuard<Window> first = Show("First");
  WindowGuard<Window> moved = std::move(first);
  EXPECT_EQ(first.get(), nullptr);
  first.Close();
  EXPECT_TRUE(OnScreen("First")) << "the moved-from guard owns nothing";
  moved.Close();
  moved.Close();
  EXPECT_FALSE(moved.Shown());
  EXPECT_FALSE(OnScreen("First"));
  // A guard given another window lets the first one go.
  WindowGuard<Window> reused = Show("One");
  // The assignment must close the window already held before it is forgotten, which leaves one
  // child on the desktop.
  reused = Show("Two");
  EXPECT_FALSE(OnScreen("One"));
  EXPECT_TRUE(OnScreen("Two"));
  EXPECT_EQ(app.GetDesktop()->Children().size(), 1u);
}

TEST(WindowGuardLifetimeTest, OutlivingTheApplicationIsSafe) {
  MemoryScreen screen;
  test::ScriptedInput input;
  ManualClock clock;
  auto app = std::make_unique<Application>(screen, input, clock);
  WindowGuard<Window> guard(*app, std::make_unique<Window>(Rect(10, 5, 40, 10), "Late"));
  // The application goes first, so the guard has to notice that its window is gone and not reach
  // back into the desktop.
  app.reset();
  EXPECT_FALSE(guard.Shown());
  guard.Close();
  EXPECT_EQ(guard.get(), nullptr);
}

// A window that closes itself from its own handler and then goes on using
// its members, as a handler may.
class SelfClosing : public Window {
 public:
  // The results are kept in variables outside the window, since the test reads them after the
  // window has been destroyed.
  SelfClosing(int& destroyed, bool& finished)
      : Window(Rect(10, 5, 40, 10), "Self", 1), destroyed_(destroyed), finished_(finished) {}
  ~SelfClosing() override { ++destroyed_; }
  void HandleEvent(Event& event) override {
    if (event.IsChar('c')) {
      ClearEvent(event);
      Close();
      // A second call before the deferred destruction must not destroy the window twice.
      Close();
      handled_ = true;  // still alive: destroyed once the event is done
      finished_ = handled_;
      return;
    }
    Window::HandleEvent(event);
  }

 private:
  int& destroyed_;
  bool& finished_;
  bool handled_ = false;
};

TEST(WindowCloseTest, AWindowThatClosesItselfIsDestroyedOnceAfterItsEvent) {
  test::TestSession s;
  int destroyed = 0;
  bool finished = false;
  int destroyedAfterKey = -1;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    app.InsertWindow(std::make_unique<SelfClosing>(destroyed, finished));
    app.Run();
  });
  ASSERT_TRUE(s.Shows("Self"));
  s.Press(CharKey('c'));
  // Read before Finish, so the count shows destruction after the event and not the clean-up when
  // the application ends.
  destroyedAfterKey = destroyed;
  EXPECT_FALSE(s.Shows("Self"));
  s.Finish();
  EXPECT_TRUE(finished);
  EXPECT_EQ(destroyedAfterKey, 1) << "gone before the program waits for the next key";
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace kelvo::tui

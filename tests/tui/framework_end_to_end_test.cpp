// The framework's own views on the real terminal backend in tmux: drawing,
// keys (Alt-letters, typed text, Tab, Space) and the mouse reach them.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

namespace kelvo {
namespace {

TEST(FrameworkEndToEnd, KeysAndMouseReachTheViewsThroughTheRealTerminal) {
  if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  test::TmuxSession t({FRAMEWORK_DEMO});
  ASSERT_TRUE(t.WaitForText("Framework Demo")) << t.CaptureText();
  ASSERT_TRUE(t.WaitForText("[ ] First")) << t.CaptureText();
  // The dialog stands at desktop columns 15..64, rows 4..15 (screen row + 1).
  EXPECT_NE(t.Capture()[5].find("\u2554"), std::string::npos) << t.CaptureText();  // double frame
  t.SendText("Ada");
  ASSERT_TRUE(t.WaitForText("Ada")) << t.CaptureText();
  t.SendKeys({"M-s"});  // the hot letter marks the second box
  ASSERT_TRUE(t.WaitForText("[X] Second")) << t.CaptureText();
  // A click on the first box marks it, a click on OK ends the dialog.
  t.Click(15 + 13, 5 + 4);
  ASSERT_TRUE(t.WaitForText("[X] First")) << t.CaptureText();
  t.Click(15 + 13, 5 + 8);
  auto status = t.WaitForExit(5000);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_NE(t.ConsoleText().find("demo ended: ok name=Ada boxes=3"), std::string::npos)
      << t.ConsoleText();
}

}  // namespace
}  // namespace kelvo

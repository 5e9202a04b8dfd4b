// The award map in the real program in tmux: braille where the terminal's
// character set is UTF-8, a message where it is not.
#include <gtest/gtest.h>

#include "tests/support/kelvo_tmux.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

class MapEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  // Starts the program with the character set, opens a new logbook and
  // chooses Awards, Award Map.
  void OpenTheMap(test::KelvoInTmux& k) {
    ASSERT_TRUE(test::OpenFirstLogBook(k, home_.File("LOG1")));
    test::TmuxSession& t = k.Tmux();
    t.SendKeys({"M-a"});
    ASSERT_TRUE(t.WaitForText("Award Map")) << t.CaptureText();
    t.SendKeys({"Down", "Down", "Enter"});
  }
  test::KelvoRun Run(const char* locale) {
    test::KelvoRun run = test::KelvoRun::On(home_.Path());
    run.environment = {{"LC_ALL", locale}, {"LANG", locale}};
    return run;
  }
  test::TempDir home_;
};

TEST_F(MapEndToEnd, AUtf8TerminalShowsTheMapInBraille) {
  test::KelvoInTmux k(Run("C.UTF-8"));
  OpenTheMap(k);
  test::TmuxSession& t = k.Tmux();
  t.SendKeys({"Enter"});  // Mix
  ASSERT_TRUE(t.WaitForText("Band")) << t.CaptureText();
  t.SendKeys({"Enter"});  // All
  ASSERT_TRUE(t.WaitForText("Esc Close")) << t.CaptureText();
  EXPECT_TRUE(t.WaitForText("\u28ff")) << t.CaptureText();  // a country's cell
  EXPECT_TRUE(t.WaitForText("Needed")) << t.CaptureText();
  ASSERT_TRUE(k.PressEscape("Esc Close"));
  ASSERT_TRUE(k.Exit());
}

TEST_F(MapEndToEnd, ATerminalWithoutUtf8GetsAMessage) {
  test::KelvoInTmux k(Run("C"));
  OpenTheMap(k);
  test::TmuxSession& t = k.Tmux();
  ASSERT_TRUE(t.WaitForText("this terminal does not")) << t.CaptureText();
  EXPECT_EQ(t.CaptureText().find("\u28ff"), std::string::npos) << t.CaptureText();
  t.SendKeys({"Enter"});
  ASSERT_TRUE(k.Exit());
}

}  // namespace
}  // namespace kelvo

// The real program in a real terminal (tmux at 80 x 25) on an empty home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "tests/support/kelvo_tmux.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

class KelvoEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  test::TempDir home_;
};

TEST_F(KelvoEndToEnd, FirstStartToExit) {
  test::KelvoInTmux k(home_.Path());
  test::TmuxSession& t = k.Tmux();
  ASSERT_TRUE(test::OpenFirstLogBook(k, home_.File("LOG1")));

  // A menu with the mouse, another with its Alt-letter.
  t.Click(2, 0);
  ASSERT_TRUE(t.WaitForText("About Kelvo")) << t.CaptureText();
  ASSERT_TRUE(k.PressEscape("About Kelvo"));
  t.SendKeys({"M-l"});
  ASSERT_TRUE(t.WaitForText("Open Log File")) << t.CaptureText();
  ASSERT_TRUE(t.WaitForText("Open/Select/Create LogBook File")) << t.CaptureText();
  ASSERT_TRUE(k.PressEscape("Open Log File"));

  t.SendKeys({"F1"});
  ASSERT_TRUE(t.WaitForText("\u2550 Help \u2550")) << t.CaptureText();
  ASSERT_TRUE(k.PressEscape("\u2550 Help \u2550"));

  ASSERT_TRUE(k.Exit());
  EXPECT_NE(t.ConsoleText().find("****    Thank You For Using   **   KELVO  V3.01    ****"),
            std::string::npos)
      << t.ConsoleText();

  EXPECT_EQ(std::filesystem::file_size(home_.File("KELVO.CNF")), 1242u);
  auto log = ReadWholeFile(home_.File("LOG1.KLV"));
  ASSERT_TRUE(log);
  ASSERT_EQ(log->size(), 750u);
  EXPECT_EQ((*log)[0], 44);
  EXPECT_EQ(std::string(log->begin() + 1, log->begin() + 45),
            "This is Kelvo V3.01 LogBook DataBase File by");
  EXPECT_EQ(std::string(log->begin() + 47, log->begin() + 70), "Brisk Amateur Softworks");
  // The version 3.0 as a six-byte real, then the six mode names.
  const std::vector<std::uint8_t> real(log->begin() + 82, log->begin() + 88);
  EXPECT_EQ(real, (std::vector<std::uint8_t>{0x82, 0, 0, 0, 0, 0x40}));
  EXPECT_EQ(std::string(log->begin() + 89, log->begin() + 92), "SSB");
  // Band 1 of the default table in header record 1.
  EXPECT_EQ(std::string(log->begin() + 126, log->begin() + 129), "160");
}

TEST_F(KelvoEndToEnd, CtrlCEndsTheProgramInOrderEvenInADialog) {
  test::KelvoInTmux k(home_.Path());
  test::TmuxSession& t = k.Tmux();
  ASSERT_TRUE(test::OpenFirstLogBook(k, home_.File("LOG1")));
  t.SendKeys({"F2"});
  ASSERT_TRUE(t.WaitForText("QSO# 1 of 1")) << t.CaptureText();
  t.SendKeys({"C-c"});
  auto status = t.WaitForExit(5000);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_NE(t.ConsoleText().find("Thank You For Using"), std::string::npos) << t.ConsoleText();
  EXPECT_EQ(t.Query("#{alternate_on}"), "0");
  // The logbook was closed with its statistics.
  EXPECT_TRUE(std::filesystem::exists(home_.File("LOG1.ZSU")));
}

}  // namespace
}  // namespace kelvo

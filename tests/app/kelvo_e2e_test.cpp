// The real program in a real terminal (tmux at 80 x 25) on an empty home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "tests/support/tmux_session.h"

namespace kelvo {
namespace {

class KelvoEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    char tmpl[] = "/tmp/kelvo-e2e-XXXXXX";
    home_ = std::string(mkdtemp(tmpl)) + "/";
  }
  void TearDown() override {
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }
  std::string home_;
};

TEST_F(KelvoEndToEnd, FirstStartToExit) {
  test::TmuxOptions options;
  options.environment = {{"KELVO_HOME", home_}, {"KELVO_DATA_DIR", KELVO_BINARY_DIR "/shipped"}};
  test::TmuxSession t({KELVO_BINARY_DIR "/app/kelvo"}, options);

  ASSERT_TRUE(t.WaitForText("Configuration File Not Found")) << t.CaptureText();
  t.SendKeys({"Enter"});
  ASSERT_TRUE(t.WaitForText("Select Log File")) << t.CaptureText();
  t.SendText(home_ + "LOG1");
  t.SendKeys({"Enter"});
  ASSERT_TRUE(t.WaitForText("BRISK AMATEUR SOFTWORKS")) << t.CaptureText();
  ASSERT_TRUE(t.WaitForText("Version 3.01"));
  t.SendKeys({"Enter"});

  // A menu with the mouse, another with its Alt-letter.
  t.Click(2, 0);
  ASSERT_TRUE(t.WaitForText("About Kelvo")) << t.CaptureText();
  t.SendKeys({"Escape"});
  t.SendKeys({"M-l"});
  ASSERT_TRUE(t.WaitForText("Open Log File")) << t.CaptureText();
  ASSERT_TRUE(t.WaitForText("Open/Select/Create LogBook File")) << t.CaptureText();
  t.SendKeys({"Escape"});

  t.SendKeys({"F1"});
  ASSERT_TRUE(t.WaitForText("\u2550 Help \u2550")) << t.CaptureText();
  t.SendKeys({"Escape"});

  t.SendKeys({"M-x"});
  auto status = t.WaitForExit(5000);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_NE(t.ConsoleText().find("****    Thank You For Using   **   KELVO  V3.01    ****"),
            std::string::npos)
      << t.ConsoleText();

  EXPECT_EQ(std::filesystem::file_size(home_ + "KELVO.CNF"), 1242u);
  auto log = ReadWholeFile(home_ + "LOG1.KLV");
  ASSERT_TRUE(log);
  ASSERT_EQ(log->size(), 750u);
  EXPECT_EQ((*log)[0], 44);
  EXPECT_EQ(std::string(log->begin() + 1, log->begin() + 45), "This is Kelvo V3.01 LogBook DataBase File by");
  EXPECT_EQ(std::string(log->begin() + 47, log->begin() + 70), "Brisk Amateur Softworks");
  // The version 3.0 as a six-byte real, then the six mode names.
  const std::vector<std::uint8_t> real(log->begin() + 82, log->begin() + 88);
  EXPECT_EQ(real, (std::vector<std::uint8_t>{0x82, 0, 0, 0, 0, 0x40}));
  EXPECT_EQ(std::string(log->begin() + 89, log->begin() + 92), "SSB");
  // Band 1 of the default table in header record 1.
  EXPECT_EQ(std::string(log->begin() + 126, log->begin() + 129), "160");
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

TEST_F(KelvoEndToEnd, CtrlCEndsTheProgramInOrderEvenInADialog) {
  test::TmuxOptions options;
  options.environment = {{"KELVO_HOME", home_}, {"KELVO_DATA_DIR", KELVO_BINARY_DIR "/shipped"}};
  test::TmuxSession t({KELVO_BINARY_DIR "/app/kelvo"}, options);
  ASSERT_TRUE(t.WaitForText("Configuration File Not Found")) << t.CaptureText();
  t.SendKeys({"Enter"});
  ASSERT_TRUE(t.WaitForText("Select Log File")) << t.CaptureText();
  t.SendText(home_ + "LOG1");
  t.SendKeys({"Enter"});
  ASSERT_TRUE(t.WaitForText("BRISK AMATEUR SOFTWORKS")) << t.CaptureText();
  t.SendKeys({"C-c"});
  auto status = t.WaitForExit(5000);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_NE(t.ConsoleText().find("Thank You For Using"), std::string::npos) << t.ConsoleText();
  EXPECT_EQ(t.Query("#{alternate_on}"), "0");
  // The logbook was closed with its statistics.
  EXPECT_TRUE(std::filesystem::exists(home_ + "LOG1.ZSU"));
}

}  // namespace
}  // namespace kelvo

// The award map and the activity charts in the whole program: the map on
// the memory screen, printed through a pdf: port; a terminal without UTF-8
// told; the charts through the same port.
#include <gtest/gtest.h>

#include "app/kelvo_app.h"
#include "tests/print/print_fixture.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class MapCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { environment_.Set("KELVO_LPT1", "pdf:" + pdf_); }
  void TearDown() override {
    if (!s_.Finished()) s_.Finish();
  }
  void StartWithOneContact() {
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
    ASSERT_TRUE(test::OpenFirstLogBook(s_, home_.File("LOG1")));
    s_.Press(KeyCode::F2);
    s_.Type("DL1ABC\tCW\t14.025\t");
    s_.Press(AltKey('a'));
    s_.Press(KeyCode::Esc);
  }
  // Awards, the third item, then Mix and All in the selectors.
  void OpenAwardMap() {
    s_.Press(AltKey('a'));
    s_.Press(KeyCode::Down);
    s_.Press(KeyCode::Down);
    s_.Press(KeyCode::Enter);
  }
  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir home_;
  const std::string pdf_ = home_.File("picture.pdf");
  test::ProgramEnvironment environment_{home_.Path()};
  test::TestSession s_;
};

TEST_F(MapCommandsTest, TheMapIsShownFollowsTheKeysAndPrintsThroughAPdfPort) {
  StartWithOneContact();
  OpenAwardMap();
  s_.Press(KeyCode::Enter);  // Mix
  s_.Press(KeyCode::Enter);  // All
  ASSERT_TRUE(s_.Shows("Esc Close")) << Dump();
  // Germany, worked on CW, is among the countries the marker visits.
  bool germany = false;
  for (int n = 0; n < 400 && !germany; ++n) {
    germany = s_.Row(23).find(" Germany ") != std::string::npos;
    if (!germany) s_.Press(KeyCode::Right);
  }
  ASSERT_TRUE(germany) << Dump();
  EXPECT_NE(s_.Row(23).find("Worked, not confirmed"), std::string::npos) << s_.Row(23);
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Germany")) << Dump();
  s_.Press(KeyCode::Esc);  // closes the box
  s_.Press(KeyCode::F2);
  EXPECT_NE(s_.Row(23).find("Printed to pdf:"), std::string::npos) << s_.Row(23);
  const std::string text = print::CommandOutput("pdftotext '" + pdf_ + "' -");
  EXPECT_NE(text.find("Award Map of"), std::string::npos) << text;
  EXPECT_NE(text.find("Worked, not confirmed (1)"), std::string::npos) << text;
  s_.Press(KeyCode::Esc);
  EXPECT_FALSE(s_.Shows("Esc Close")) << Dump();
  EXPECT_TRUE(s_.Shows("Awards")) << Dump();
}

TEST_F(MapCommandsTest, ATerminalWithoutUtf8IsToldNotGivenTheMap) {
  StartWithOneContact();
  s_.Screen().SetShowsUnicode(false);
  OpenAwardMap();
  EXPECT_TRUE(s_.Shows("this terminal does not")) << Dump();
  EXPECT_FALSE(s_.Shows("Esc Close")) << Dump();
  s_.Press(KeyCode::Enter);
}

TEST_F(MapCommandsTest, ActivityDrawsTheChartsThroughThePdfPort) {
  StartWithOneContact();
  s_.Press(AltKey('u'));
  s_.Press(KeyCode::End);  // "Rebuilt Summary"
  s_.Press(KeyCode::Up);   // "Activity"
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Printed to pdf:")) << Dump();
  s_.Press(KeyCode::Enter);
  const std::string text = print::CommandOutput("pdftotext '" + pdf_ + "' -");
  EXPECT_NE(text.find("Activity of"), std::string::npos) << text;
  EXPECT_NE(text.find("1 contact -"), std::string::npos) << text;
}

}  // namespace
}  // namespace kelvo

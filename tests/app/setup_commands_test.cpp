// The setup dialogs opened from the Options menu of the running program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/kelvo_app.h"
#include "platform/files.h"
#include "setup/setup_file.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

// Each test runs the whole program in a temporary home directory of its own, with the new logbook
// LOG1 open before the first key. A test that runs through closes its dialog itself, before
// TearDown presses Alt+X and waits for the end of the program.
class SetupCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
    ASSERT_TRUE(test::OpenFirstLogBook(s_, home_.File("LOG1")));
  }
  void TearDown() override {
    s_.Press(AltKey('x'));
    s_.Finish();
  }
  // Opens the Options menu entry that stands `downs` entries below "Personal".
  void OpenOption(int downs) {
    s_.Press(KeyCode::F10);
    for (int i = 0; i < 6; ++i) s_.Press(KeyCode::Right);  // "Kelvo" to "Options"
    s_.Press(KeyCode::Down);
    for (int i = 0; i < downs; ++i) s_.Press(KeyCode::Down);
    s_.Press(KeyCode::Enter);
  }
  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  // environment_ is built from home_.Path(), so home_ has to stay declared above it. Members go in
  // reverse order: the session first, the directory last.
  test::TempDir home_;
  test::ProgramEnvironment environment_{home_.Path()};
  test::TestSession s_;
};

TEST_F(SetupCommandsTest, PersonalSaveStoresTheUpperCasedCity) {
  OpenOption(0);
  ASSERT_TRUE(s_.Shows("Personal Information")) << Dump();
  s_.Press(AltKey('y'));
  s_.Type("Paris");
  s_.Press(AltKey('a'));
  ASSERT_FALSE(s_.Shows("Personal Information")) << Dump();
  auto file = ReadWholeFile(ResolvePath(home_.Path(), kSetupFileName));
  ASSERT_TRUE(file);
  // City: ShortStr[15] at byte 63 of record 2.
  std::size_t city = 2 * kSetupRecordSize + 63;
  // The byte at `city` is the length, here 5, and the text is the five bytes from city + 1 on.
  EXPECT_EQ(std::string(file->begin() + city + 1, file->begin() + city + 1 + (*file)[city]),
            "PARIS");
}

TEST_F(SetupCommandsTest, TimeAndDateEntriesAreKeptForTheNextUse) {
  OpenOption(6);
  ASSERT_TRUE(s_.Shows("Please Enter Local Time & Date")) << Dump();
  s_.Press(AltKey('d'));
  // Day before month: 3112 becomes 31/12. The dialog is then left with Esc, and the entry must
  // still be there at the second opening.
  s_.Type("3112");
  s_.Press(KeyCode::Esc);
  ASSERT_FALSE(s_.Shows("Please Enter Local Time & Date")) << Dump();
  OpenOption(6);
  EXPECT_TRUE(s_.Shows("Date:  31/12/")) << Dump();
  s_.Press(KeyCode::Esc);
}

TEST_F(SetupCommandsTest, ModeSetupNamesTheOpenLogbook) {
  OpenOption(5);
  EXPECT_TRUE(s_.Shows("LOG1.KLV -> Mode Setup")) << Dump();
  s_.Press(AltKey('1'));
  s_.Type("usb");
  s_.Press(AltKey('a'));
  auto header = ReadWholeFile(ResolvePath(home_.Path(), "LOG1.KLV"));
  ASSERT_TRUE(header);
  // Typed in lower case, the mode is looked for in upper case, within the first 125 bytes of the
  // logbook file.
  EXPECT_NE(std::string(header->begin(), header->begin() + 125).find("USB"), std::string::npos);
}

}  // namespace
}  // namespace kelvo

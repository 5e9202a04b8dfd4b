// "Pack Log" and "Merge Log" from the menu of the running program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/kelvo_app.h"
#include "logbook/logbook_file.h"
#include "platform/files.h"
#include "tests/logbook/logbook_test_support.h"
#include "tests/support/kelvo_on_screen.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class PackMergeCommandsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // No Alt-X here: closing the input is enough to end the program, wherever a failed test has
    // left it.
    if (!s_.Finished()) s_.Finish();
  }

  // LOG1.KLV with two contacts, the second deleted.
  void WriteLogBook() {
    EntryForm kept = test::Contact("DL1ABC", "kept remark");
    EntryForm gone = test::Contact("DL2ABC", "gone remark");
    // The flag only marks the contact. Its record is still stored, so the file holds two records
    // until a pack.
    gone.recFlags = kDeletedBit;
    WriteLogBook("LOG1.KLV", {kept, gone});
  }
  // Writes the logbook straight through LogBookFile, before the program runs. The path must be set
  // before the open, which creates the file if there is none, and the close comes before the
  // program opens the same file.
  void WriteLogBook(const std::string& name, const std::vector<EntryForm>& contacts) {
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    LogBookFile log;
    log.SetLogPath(dir_.Path(), name);
    ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
    // NextRecordNo() is asked again for each contact, so they are appended in the order given.
    for (const EntryForm& contact : contacts)
      ASSERT_TRUE(log.StoreQso(contact, log.NextRecordNo()));
    log.CloseLogBook();
  }

  void StartOnLogBook() {
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
    ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG1.KLV")));
  }

  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir dir_;
  test::ProgramEnvironment environment_{dir_.Path()};
  test::TestSession s_;
};

TEST_F(PackMergeCommandsTest, PackLogFromTheMenuDropsTheDeletedContact) {
  WriteLogBook();
  StartOnLogBook();
  s_.Press(AltKey('l'));
  for (int i = 0; i < 5; ++i) s_.Press(KeyCode::Down);  // to "Pack Log"
  s_.Press(KeyCode::Enter);
  EXPECT_FALSE(s_.Shows("ERROR")) << Dump();
  s_.Press(AltKey('x'));
  s_.Finish();
  // The header and the one contact kept: 875 bytes, down from 1000.
  EXPECT_EQ(test::FileBytes(dir_.Path() + "LOG1.KLV").size(), 750u + 125);
  EXPECT_EQ(test::FileBytes(dir_.Path() + "LOG1.MEM").size(), 81u);
  EXPECT_FALSE(FileExists(dir_.Path() + "Temp.KLV"));
}

TEST_F(PackMergeCommandsTest, MergeLogWithTheOpenLogBooksOwnNameIsRefused) {
  WriteLogBook();
  StartOnLogBook();
  s_.Press(KeyCode::F7);
  ASSERT_TRUE(s_.Shows("Secondary Merge File")) << Dump();
  // Lower case and no extension, yet it must be recognised as the open LOG1.KLV.
  s_.Type("log1\r");
  EXPECT_TRUE(s_.Shows("Unable to Perform Merge")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
  // Still 1000 bytes: nothing was appended, and the deleted contact keeps its record.
  EXPECT_EQ(test::FileBytes(dir_.Path() + "LOG1.KLV").size(), 750u + 2 * 125);
}

TEST_F(PackMergeCommandsTest, MergeLogTakesTheNameTypedWithItsExtensionInLowerCase) {
  WriteLogBook();
  // The second logbook must be on disk before its name is typed into the merge dialog.
  WriteLogBook("SECOND.KLV", {test::Contact("DL3ABC", "merged remark")});
  StartOnLogBook();
  s_.Press(KeyCode::F7);
  ASSERT_TRUE(s_.Shows("Secondary Merge File")) << Dump();
  s_.Type("second.klv\r");
  EXPECT_FALSE(s_.Shows("Unable to Perform Merge")) << Dump();
  s_.Press(AltKey('x'));
  s_.Finish();
  // Two records of its own, the deleted one included, and one merged: 1125 bytes.
  EXPECT_EQ(test::FileBytes(dir_.Path() + "LOG1.KLV").size(), 750u + 3 * 125);
}

}  // namespace
}  // namespace kelvo

#include "app/kelvo_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "logbook/logbook_file.h"
#include "platform/files.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class KelvoAppTest : public ::testing::Test {
 protected:
  // Ends the program for tests that stop in the main loop. Those that already called Finish() are
  // left alone.
  void TearDown() override {
    if (!s_.Finished()) {
      s_.Press(AltKey('x'));
      s_.Finish();
    }
  }
  void Start() {
    s_.Start([this] { exitCode_ = RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
  }
  // From the first start to the main loop with a new logbook LOG1.
  void StartWithNewLogbook() {
    Start();
    ASSERT_TRUE(test::OpenFirstLogBook(s_, home_ + "LOG1"));
  }
  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }
  std::uintmax_t SizeOf(const std::string& name) {
    return std::filesystem::file_size(ResolvePath(home_, name));
  }

  // The order of these members matters: home_ is built from temp_, and environment_ from home_.
  // They are destroyed in reverse, so the session goes first and the directory last.
  test::TempDir temp_;
  const std::string home_ = temp_.Path();
  test::ProgramEnvironment environment_{home_};
  test::TestSession s_;
  // Stays -1 until RunKelvo returns, so a 0 shows that the program really came to its end.
  int exitCode_ = -1;
};

TEST_F(KelvoAppTest, FirstStartCreatesTheConfigurationAndANewLogbook) {
  StartWithNewLogbook();
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(exitCode_, 0);
  // Nine records of 138 bytes, the record size that the clock test below also counts with.
  EXPECT_EQ(SizeOf("KELVO.CNF"), 1242u);
  // A new logbook is its header alone: 6 records of 125 bytes, with no contact after them.
  EXPECT_EQ(SizeOf("LOG1.KLV"), 750u);
  auto header = ReadWholeFile(home_ + "LOG1.KLV");
  ASSERT_TRUE(header);
  // Byte 0 holds the length of the text, 44, so the characters run from byte 1 to byte 44.
  EXPECT_EQ(std::string(header->begin() + 1, header->begin() + 45),
            "This is Kelvo V3.01 LogBook DataBase File by");
  // The statistics were saved when the logbook closed.
  EXPECT_EQ(SizeOf("LOG1.ZSU"), 40560u);
  EXPECT_TRUE(FileExists(home_ + "LOG1.CSU"));
  EXPECT_TRUE(FileExists(home_ + "LOG1.MEM"));
}

TEST_F(KelvoAppTest, TheLogbookSelectionCannotBeSkipped) {
  Start();
  s_.Press(KeyCode::Enter);  // the configuration warning
  s_.Press(KeyCode::Esc);    // cancel the file dialog
  EXPECT_TRUE(s_.Shows("Invalid LogBook Name")) << Dump();
  EXPECT_TRUE(s_.Shows("Please ReEnter"));
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Select Log File")) << Dump();
  s_.Type(home_ + "LOG2\r");
  s_.Press(KeyCode::Enter);  // the About box
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_TRUE(FileExists(home_ + "LOG2.KLV"));
}

TEST_F(KelvoAppTest, AForeignFileIsRefusedAndTheDialogReturns) {
  {
    // As long as one logbook record, but shorter than the 750-byte header and without its text.
    std::vector<std::uint8_t> junk(125, 'x');
    ASSERT_TRUE(WriteFileAtomically(home_ + "OTHER.KLV", junk));
  }
  Start();
  s_.Press(KeyCode::Enter);
  s_.Type(home_ + "OTHER.KLV\r");
  EXPECT_TRUE(s_.Shows("Is not a Valid Kelvo V3.0 File.")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Select Log File"));
  s_.Type(home_ + "LOG1\r");
  s_.Press(KeyCode::Enter);
}

// A logbook named on the command line is opened without the selection; one
// that cannot be opened is told, then the selection comes as without it.
TEST_F(KelvoAppTest, ALogbookNamedAtStartIsOpenedOrToldAndTheSelectionFollows) {
  StartWithNewLogbook();
  s_.Press(AltKey('x'));
  s_.Finish();
  ASSERT_TRUE(WriteFileAtomically(home_ + "OTHER.KLV", std::vector<std::uint8_t>(125, 'x')));
  enum Start { Opened, Told, Listed };
  struct Case {
    std::string named;
    Start start;
    const char* shown;  // what tells it
  } cases[] = {
      {home_ + "log1.klv", Opened, "BRISK AMATEUR SOFTWORKS"},
      {home_ + "LOG1", Opened, "BRISK AMATEUR SOFTWORKS"},
      {home_ + "NEW.KLV", Told, "Does Not Exist"},
      {home_ + "OTHER.KLV", Told, "Is not a Valid Kelvo V3.0 File."},
      {home_, Listed, "OTHER.KLV"},
  };
  for (const Case& c : cases) {
    test::TestSession run;
    run.Start([&] { RunKelvo(run.Screen(), run.Input(), run.Clock(), c.named); });
    EXPECT_TRUE(run.Shows(c.shown)) << c.named << "\n" << test::OnMemoryScreen(run).Text();
    EXPECT_EQ(run.Shows("Select Log File"), c.start == Listed) << c.named;
    if (c.start == Opened) {
      run.Press(KeyCode::Enter);  // the About box
      // Open for writing: the logbook is locked.
      EXPECT_TRUE(LogBookFile::OpenForWritingElsewhere(home_ + "LOG1.KLV")) << c.named;
    } else {
      if (c.start == Told) run.Press(KeyCode::Enter);
      EXPECT_TRUE(run.Shows("Select Log File")) << c.named << "\n"
                                                << test::OnMemoryScreen(run).Text();
      run.Type(home_ + "LOG1\r");
      run.Press(KeyCode::Enter);  // the About box
    }
    run.Press(AltKey('x'));
    run.Finish();
  }
  // A missing logbook is never created by naming it.
  EXPECT_FALSE(FileExists(home_ + "NEW.KLV"));
}

TEST_F(KelvoAppTest, MenusShowOnlyTheHelpKeyAndTheirHints) {
  StartWithNewLogbook();
  EXPECT_NE(s_.Row(24).find("F2 Append"), std::string::npos) << s_.Row(24);
  s_.Press(KeyCode::F10);
  EXPECT_NE(s_.Row(24).find("F1 Help"), std::string::npos);
  EXPECT_EQ(s_.Row(24).find("F2 Append"), std::string::npos) << s_.Row(24);
  EXPECT_NE(s_.Row(24).find("Kelvo Related Commands"), std::string::npos) << s_.Row(24);
  s_.Press(KeyCode::Right);
  s_.Press(KeyCode::Down);
  EXPECT_NE(s_.Row(24).find("Open/Select/Create LogBook File"), std::string::npos) << s_.Row(24);
  s_.Press(KeyCode::Esc);
  s_.Press(KeyCode::Esc);
  // A menu opened with the mouse.
  s_.Click(2, 0);
  EXPECT_TRUE(s_.Shows("About Kelvo")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("BRISK AMATEUR SOFTWORKS")) << Dump();
  s_.Press(KeyCode::Esc);
}

TEST_F(KelvoAppTest, HelpOpensOnceAndTheIndexListsTopics) {
  StartWithNewLogbook();
  s_.Press(KeyCode::F1, kModCtrl);
  EXPECT_TRUE(s_.Shows("Help Index")) << Dump();
  EXPECT_TRUE(s_.Shows("Append Log")) << Dump();
  // If this opened a second help window, the single Esc below would leave one of them on the
  // screen.
  s_.Press(KeyCode::F1);  // help is open already
  s_.Press(KeyCode::Esc);
  EXPECT_FALSE(s_.Shows("Help Index")) << Dump();
  // The frame characters on both sides pick out the window's title; plain "Help" also stands in
  // the status line as "F1 Help".
  EXPECT_FALSE(s_.Shows("\u2550 Help \u2550")) << Dump();
}

TEST_F(KelvoAppTest, HelpFromAnOpenMenuComesInFrontOfTheMenu) {
  StartWithNewLogbook();
  s_.Press(AltKey('l'));
  s_.Press(KeyCode::Down);
  ASSERT_TRUE(s_.Shows("Open Log File")) << Dump();
  s_.Press(KeyCode::F1);
  ASSERT_TRUE(s_.Shows("\u2550 Help \u2550")) << Dump();
  // The help window (columns 8-71, screen rows 3-20) covers the menu box:
  // its left frame and its text start at its left edge.
  for (int y = 4; y < 20; ++y)
    EXPECT_EQ(s_.RowBytes(y)[8], '\xBA') << y << "\n" << Dump();  // CP437
  // One byte is one screen column here: the frame in column 8, a space, then 56 characters of help
  // text make 58.
  EXPECT_EQ(s_.RowBytes(6).substr(8, 58),
            "\xBA F2 opens the record edit dialog on the next free contact")
      << Dump();
  s_.Press(KeyCode::Esc);
  EXPECT_TRUE(s_.Shows("Open Log File")) << Dump();
}

TEST_F(KelvoAppTest, TheShellReturnsToTheSameLogbook) {
  StartWithNewLogbook();
  // Removed first, so that the file found after F9 can only come from the close before the shell.
  std::filesystem::remove(ResolvePath(home_, "LOG1.ZSU"));
  s_.Press(KeyCode::F9);
  // The logbook was closed (statistics saved) and opened again.
  EXPECT_TRUE(FileExists(home_ + "LOG1.ZSU"));
  EXPECT_TRUE(s_.Shows("F2 Append"));
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(exitCode_, 0);
}

TEST_F(KelvoAppTest, AMissingHelpFileIsReported) {
  StartWithNewLogbook();
  // The file goes while the program is running, so the messages below show that it is opened at
  // the key press and not kept from the start.
  std::filesystem::remove(ResolvePath(home_, "KVHELP.HLP"));
  s_.Press(KeyCode::F1);
  EXPECT_TRUE(s_.Shows("Unable to Open the Help File")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(KeyCode::F1, kModAlt);
  EXPECT_TRUE(s_.Shows("Could not open help file.")) << Dump();
  s_.Press(KeyCode::Enter);
}

TEST_F(KelvoAppTest, OptionsOpenTheBearingAndCountryDialogs) {
  StartWithNewLogbook();
  // Alt-O drops the "Kelvo" menu, whose hot letter comes first; Options is
  // reached from the bar, two to the left of it.
  auto openOptions = [this] {
    s_.Press(KeyCode::F10);
    s_.Press(KeyCode::Left);
    s_.Press(KeyCode::Left);
    s_.Press(KeyCode::Down);
  };
  openOptions();
  s_.Press(KeyCode::End);  // "Add DXCC Country"
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("New Country")) << Dump();
  EXPECT_TRUE(s_.Shows("Please Make Sure The Data is Correct !"));
  s_.Press(KeyCode::Esc);
  openOptions();
  s_.Press(KeyCode::End);
  s_.Press(KeyCode::Up);  // "Bearing and Grid"
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Bearing - Points Entry")) << Dump();
  s_.Press(KeyCode::Esc);
}

TEST_F(KelvoAppTest, RebuiltSummaryStartsTheStatisticsAfresh) {
  StartWithNewLogbook();
  s_.Press(AltKey('u'));
  s_.Press(KeyCode::End);  // "Rebuilt Summary"
  s_.Press(KeyCode::Enter);
  // The rebuild writes both statistics files as soon as it ends.
  EXPECT_TRUE(FileExists(home_ + "LOG1.CSU"));
  EXPECT_TRUE(FileExists(home_ + "LOG1.ZSU"));
  EXPECT_FALSE(s_.Shows("Rebuilding Summary")) << Dump();
  s_.Press(AltKey('x'));
  s_.Finish();
}

TEST_F(KelvoAppTest, AltXStillEndsTheProgramWhileAMenuIsOpen) {
  StartWithNewLogbook();
  s_.Press(KeyCode::F10);
  s_.Press(KeyCode::Down);
  ASSERT_TRUE(s_.Shows("About Kelvo"));
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(exitCode_, 0);
}

TEST_F(KelvoAppTest, TheClockShowsTheTimeShiftedByTheOffset) {
  // A configuration whose offset is minus 5 hours 30 minutes.
  StartWithNewLogbook();
  // This first run is only there to write a complete configuration file, which is then changed
  // byte by byte.
  s_.Press(AltKey('x'));
  s_.Finish();
  auto cnf = ReadWholeFile(home_ + "KELVO.CNF");
  ASSERT_TRUE(cnf);
  std::vector<std::uint8_t> bytes = *cnf;
  // Records count from 0, so record 3 starts at byte 414.
  const std::size_t rec3 = 3 * 138;
  // Two strings, each with its length in front: "-5" has its length at byte 15 and "30" at byte
  // 19. Byte 18 lies beyond the two characters in use and is left as it is.
  bytes[rec3 + 15] = 2;
  bytes[rec3 + 16] = '-';
  bytes[rec3 + 17] = '5';
  bytes[rec3 + 19] = 2;
  bytes[rec3 + 20] = '3';
  bytes[rec3 + 21] = '0';
  ASSERT_TRUE(WriteFileAtomically(home_ + "KELVO.CNF", bytes));

  // s_ has finished, so the second run needs a session of its own. TearDown does not end this one;
  // the test does so itself.
  test::TestSession again;
  again.Clock().Set({2026, 12, 20, 12, 0, 0});
  int code = -1;
  again.Start([&] { code = RunKelvo(again.Screen(), again.Input(), again.Clock()); });
  // The configuration file exists now, so no warning comes first and the name goes straight into
  // the file dialog.
  again.Type(home_ + "LOG1\r");
  again.Press(KeyCode::Enter);  // the About box
  // The minus sign covers the minutes too: 12:00 less 5:30 is 06:30. Taking only the hours as
  // negative would give 07:30.
  EXPECT_NE(again.Row(0).find("06:30:00"), std::string::npos) << again.Row(0);
  again.Press(AltKey('x'));
  again.Finish();
  EXPECT_EQ(code, 0);
}

TEST_F(KelvoAppTest, AnEndRequestDuringTheLogbookSelectionEndsTheProgram) {
  Start();
  s_.Press(KeyCode::Enter);  // the configuration warning
  ASSERT_TRUE(s_.Shows("Select Log File"));
  // No Alt-X is sent: the closed input alone must get the program out of the dialog, though no
  // logbook was ever chosen.
  s_.Finish();  // the input closes, as on a hang-up
  EXPECT_EQ(exitCode_, 0);
}

TEST_F(KelvoAppTest, AnEndRequestInsideADialogEndsTheProgramInOrder) {
  StartWithNewLogbook();
  s_.Press(KeyCode::F5);  // "Open Log File"
  ASSERT_TRUE(s_.Shows("Select Log File"));
  s_.Finish();
  EXPECT_EQ(exitCode_, 0);
  // The logbook was closed with its statistics on the way out.
  EXPECT_TRUE(FileExists(home_ + "LOG1.ZSU"));
}

TEST_F(KelvoAppTest, OnlyTheLeftButtonTakesPart) {
  StartWithNewLogbook();
  InputEvent right;
  right.kind = InputEvent::Kind::Mouse;
  right.mouse = MouseInput{MouseInput::Kind::Down, 2, 0, kButtonRight, false};
  s_.Input().Push(right);
  right.mouse = MouseInput{MouseInput::Kind::Up, 2, 0, 0, false};
  s_.Input().Push(right);
  // Push only queues the events. Without this wait the check below could pass because the program
  // had not yet seen them.
  s_.WaitIdle();
  EXPECT_FALSE(s_.Shows("About Kelvo")) << Dump();
  // The left button on the same cell does open the menu, so the right one was not ignored merely
  // for missing it.
  s_.Click(2, 0);
  EXPECT_TRUE(s_.Shows("About Kelvo")) << Dump();
  s_.Press(KeyCode::Esc);
}

TEST_F(KelvoAppTest, AwardsOnAnEmptyLogbookFindNothing) {
  StartWithNewLogbook();
  s_.Press(AltKey('a'));
  s_.Press(KeyCode::Enter);  // "DX Century Club"
  s_.Press(KeyCode::Enter);  // "Worked All Countries"
  ASSERT_TRUE(s_.Shows("Worked All Countries (DXCC)")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Country Not Found")) << Dump();
  s_.Press(KeyCode::Esc);
  s_.Press(AltKey('a'));
  s_.Press(KeyCode::Down);  // "Worked All States"
  s_.Press(KeyCode::Enter);
  ASSERT_TRUE(s_.Shows("Analyze Log?")) << Dump();
  s_.Press(KeyCode::Enter);
  ASSERT_TRUE(s_.Shows("WKd All States")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("No State Found")) << Dump();
  s_.Press(KeyCode::Esc);
  s_.Press(AltKey('a'));
  s_.Press(KeyCode::End);  // "Sort Country List"
  s_.Press(KeyCode::Enter);
  // The notice shown during the sort must be gone again once the command ends, even with no
  // contacts in the logbook.
  EXPECT_FALSE(s_.Shows("I Am Sorting")) << Dump();
}

}  // namespace
}  // namespace kelvo

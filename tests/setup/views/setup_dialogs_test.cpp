/*
 * Drives the setup dialogs with key presses and checks the values in memory, the files, the
 * program clock and the notices. SetupWorld prepares a directory, a configuration file, a logbook
 * header and a clock; Open starts a dialog in the test session, the test presses keys, and Finish
 * must come before the returned command is read. A dialog closed by its save key returns cmOK and
 * writes its records. Closed by its OK key or Esc it writes nothing.
 */
#include "setup/views/setup_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "logbook/header_records.h"
#include "platform/files.h"
#include "setup/clock_shift.h"
#include "setup/setup_defaults.h"
#include "setup/setup_file.h"
#include "tests/support/disk_full.h"
#include "tests/support/immutable_file.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo::setup_views {
namespace {

using test::TestSession;

// A program directory with a configuration file of the default values, the
// program clock running in UTC under an offset of +4:00, and the tables of
// a logbook whose six header records exist.
class SilentNotifier : public Notifier {
 public:
  // Answers OK and keeps no trace, for reads whose notices are not under test.
  std::uint16_t Notify(const std::string&, const std::string&, std::uint16_t) override {
    return kNoticeOk;
  }
};

// Members are built in the order they stand in: clock takes the session's clock, so s has to come
// before it.
struct SetupWorld {
  test::TempDir dir;
  TestSession s;
  ProgramClock clock{s.Clock()};
  SetupData setup;
  BandTable bands;
  ModeTable modes;
  NameLists names;
  std::string logPath;

  SetupWorld() {
    // A fixed offset of +4 keeps the clock checks independent of the computer's time zone.
    LoadDefaultSetup(setup, bands, modes, 4, 0);
    // The name lists are built from the tables, so the defaults must be loaded first.
    BuildBandNameList(bands, names);
    BuildModeNameList(modes, names);
    EXPECT_TRUE(WriteSetup(setup, kAllSetupRecords, dir.Path()));
    logPath = dir.File("TEST.KLV");
    for (int n = 0; n < kHeaderRecords; ++n)
      EXPECT_TRUE(WriteHeaderRecord(logPath, n, bands, modes));
    // The session's clock is taken as local time; adding the +4 offset makes the program clock run
    // in UTC.
    ShiftProgramClock(clock, setup.switches.UtcOffsetHours, setup.switches.UtcOffsetMinutes,
                      ShiftDirection::Forward);
  }

  // The tables as the program hands them over: stored into this logbook.
  OpenLogbookTables Tables() {
    // The two store functions capture this, so the returned struct must not be used after its
    // SetupWorld is gone.
    return OpenLogbookTables{"TEST.KLV",
                             logPath,
                             bands,
                             modes,
                             names,
                             [this] { return StoreBandTable(logPath, bands, modes); },
                             [this] { return StoreModeTable(logPath, bands, modes); }};
  }

  void Open(std::function<tui::Command(tui::Application&)> dialog) {
    // The dialog function is copied into the session's function, but what it captured by reference
    // is not. Locals such as entries or log must therefore live until Finish.
    s.Start([this, dialog] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      result = dialog(app);
    });
  }

  std::vector<std::uint8_t> SetupFile() { return ReadWholeFile(dir.File(kSetupFileName)).value(); }
  std::vector<std::uint8_t> Record(const std::vector<std::uint8_t>& file, int n, std::size_t size) {
    // Records have equal size and follow each other without a gap, so record n starts at n * size.
    auto from = file.begin() + static_cast<std::ptrdiff_t>(n * size);
    return {from, from + static_cast<std::ptrdiff_t>(size)};
  }
  std::vector<std::uint8_t> ConfigRecord(const std::vector<std::uint8_t>& file, int n) {
    return Record(file, n, kSetupRecordSize);
  }
  std::vector<std::uint8_t> HeaderRecord(int n) {
    return Record(ReadWholeFile(logPath).value(), n, kQsoRecordSize);
  }
  std::vector<std::uint8_t> ExpectedHeader(int n) {
    // Built from the tables as they are now, so call it after the dialog has changed them.
    QsoBytes b = BuildHeaderRecord(n, bands, modes);
    return {b.begin(), b.end()};
  }
  // Every configuration record except `changed` is as it was.
  void ExpectOtherRecordsKept(const std::vector<std::uint8_t>& before,
                              std::initializer_list<int> changed) {
    auto after = SetupFile();
    // Slicing a shorter file would run past its end, so a changed size stops the check here.
    ASSERT_EQ(after.size(), before.size());
    for (int n = 0; n < kSetupRecordCount; ++n) {
      if (std::find(changed.begin(), changed.end(), n) != changed.end()) continue;
      EXPECT_EQ(ConfigRecord(after, n), ConfigRecord(before, n)) << "record " << n;
    }
  }

  // Stays cmValid until the dialog returns, so a dialog that has not ended is not taken for a
  // cancelled one.
  tui::Command result = tui::cmValid;
};

// For tests that need one world; those that loop over cases build a fresh SetupWorld in each pass
// instead.
struct SetupFixture : ::testing::Test, SetupWorld {};

TEST_F(SetupFixture, PersonalOkKeepsTheTypingInMemoryOnly) {
  auto before = SetupFile();
  Open([this](tui::Application& app) { return RunPersonalInfoDialog(app, setup, dir.Path()); });
  ASSERT_TRUE(s.Shows("Personal Information"));
  s.Press(AltKey('y'));
  // Typing into a field that has just been reached replaces its text, so no part of the default
  // city remains.
  s.Type("Paris");
  s.Press(AltKey('o'));
  s.Finish();
  // The OK key also ends in cmCancel; cmOK is kept for a save. A caller cannot tell OK from Esc by
  // the command.
  EXPECT_EQ(result, tui::cmCancel);
  // The typing keeps its case here, whereas a save turns it into upper case.
  EXPECT_EQ(setup.personal.City, "Paris");
  EXPECT_EQ(SetupFile(), before);
}

TEST_F(SetupFixture, PersonalSaveUpperCasesAndRewritesItsRecords) {
  auto before = SetupFile();
  Open([this](tui::Application& app) { return RunPersonalInfoDialog(app, setup, dir.Path()); });
  s.Type("dl1abc");  // the call line has the focus first
  s.Press(AltKey('y'));
  s.Type("Paris");
  s.Press(AltKey('a'));
  s.Finish();
  EXPECT_EQ(result, tui::cmOK);
  EXPECT_EQ(setup.personal.City, "PARIS");
  EXPECT_EQ(setup.ownCall.OwnCall, "DL1ABC");
  // Read back into a separate SetupData, so the checks see the file and not the dialog's memory.
  SetupData stored;
  SilentNotifier silent;
  ReadSetup(stored, kAllSetupRecords, dir.Path(), silent);
  EXPECT_EQ(stored.personal, setup.personal);
  EXPECT_EQ(stored.ownCall.OwnCall, "DL1ABC");
  // The dialog spans two records: 2 for the personal block and 4 for the own call.
  ExpectOtherRecordsKept(before, {2, 4});
}

TEST(PrinterSetupTest, DerivesTheLineCountsHoweverClosed) {
  struct Case {
    const char* height;
    KeyInput close;
    int labelLines;
  };
  // At six lines per unit of height, "1.5" gives 9 and "2" gives 12. The first case closes with OK
  // and the second with save, so the counts are shown to be derived in both.
  for (const Case& c : {Case{"1.5", AltKey('o'), 9}, Case{"2", AltKey('a'), 12}}) {
    SetupWorld w;
    auto before = w.SetupFile();
    w.Open(
        [&w](tui::Application& app) { return RunPrinterSetupDialog(app, w.setup, w.dir.Path()); });
    ASSERT_TRUE(w.s.Shows("Text Printer Setup"));
    w.s.Press(AltKey('h'));
    w.s.Type(c.height);
    w.s.Press(c.close);
    w.s.Finish();
    EXPECT_EQ(w.setup.printer.LabelLines, c.labelLines) << c.height;
    EXPECT_EQ(w.setup.printer.LinesPerPage, 66) << c.height;
    auto after = w.SetupFile();
    if (w.result == tui::cmOK) {
      // Byte 37 lies in record 0 and holds the label lines.
      EXPECT_EQ(after[37], c.labelLines) << c.height;
      w.ExpectOtherRecordsKept(before, {0});
    } else {
      EXPECT_EQ(after, before) << c.height;
    }
  }
}

TEST_F(SetupFixture, TerminalForcesRangesAndSavesRecordOne) {
  auto before = SetupFile();
  // Index 8 has no choice in the dialog, so it must pass through unchanged instead of being
  // replaced by one that is offered.
  setup.terminal.SpeedIndex = 8;  // stored 115200, not offered by the dialog
  Open([this](tui::Application& app) { return RunTerminalSetupDialog(app, setup, dir.Path()); });
  ASSERT_TRUE(s.Shows("Terminal Setup"));
  s.Press(AltKey('d'));
  // No allowed number of data bits, so it comes back as the fallback "8".
  s.Type("9");
  s.Press(AltKey('p'));
  // Comes back as "E" and not as the fallback "N", so lower case is accepted when typed.
  s.Type("e");
  s.Press(AltKey('a'));
  s.Finish();
  EXPECT_EQ(result, tui::cmOK);
  EXPECT_EQ(setup.terminal.DataBits, "8");
  EXPECT_EQ(setup.terminal.Parity, "E");
  EXPECT_EQ(setup.terminal.SpeedIndex, 8);
  SetupData stored;
  LoadSetupRecord(ConfigRecord(SetupFile(), 1), 1, stored);
  EXPECT_EQ(stored.terminal, setup.terminal);
  ExpectOtherRecordsKept(before, {1});
}

// The program clock runs in UTC, and the dialog sets it back to local time while it is open. On
// closing it is moved forward by the offset then in force, so going from +4 to +5 leaves it one
// hour later than before: -4 + 5 = +1.
TEST(SwitchesTest, MoveTheClockByAChangedOffsetHoweverClosed) {
  for (KeyInput close : {AltKey('o'), AltKey('a')}) {
    SetupWorld w;
    auto before = w.SetupFile();
    // The plain hour sums below need a starting hour from 4 to 22, so that neither step crosses
    // midnight.
    DateTime start = w.clock.Now();
    w.Open([&w](tui::Application& app) {
      return RunSwitchesDialog(app, w.setup, w.dir.Path(), w.clock);
    });
    ASSERT_TRUE(w.s.Shows("Switches and Notes"));
    EXPECT_EQ(w.clock.Now().hour, start.hour - 4) << "local time while the dialog is open";
    w.s.Press(AltKey('h'));
    w.s.Type("+5");
    w.s.Press(close);
    w.s.Finish();
    EXPECT_EQ(w.setup.switches.UtcOffsetHours, "+5");
    EXPECT_EQ(w.clock.Now().hour, start.hour + 1);
    EXPECT_EQ(w.clock.Now().day, start.day);
    auto after = w.SetupFile();
    if (w.result == tui::cmOK) {
      SetupData stored;
      // Cleared first, so that "+5" can only have come from the file.
      stored.switches = {};
      LoadSetupRecord(w.ConfigRecord(after, 3), 3, stored);
      EXPECT_EQ(stored.switches.UtcOffsetHours, "+5");
      w.ExpectOtherRecordsKept(before, {3});
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(SetupFixture, TimeDateIncompleteDateShowsTheErrorAndKeepsTheDate) {
  TimeDateEntries entries;
  DateTime start = clock.Now();
  Open([&](tui::Application& app) {
    return RunTimeDateDialog(app, entries, setup.switches, clock);
  });
  ASSERT_TRUE(s.Shows("Please Enter Local Time & Date"));
  s.Press(AltKey('d'));
  // Five of the eight characters a date needs.
  s.Type("01022");
  s.Press(AltKey('s'));
  EXPECT_TRUE(s.Shows(" DATE  ERROR"));
  EXPECT_TRUE(s.Shows("Please Enter Local Time & Date"));
  // The error has left the dialog open, so it takes Esc to end it.
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(result, tui::cmCancel);
  // The unfinished text is kept in entries even though the dialog was cancelled.
  EXPECT_EQ(entries.DateEntry, "01022");
  // Compares the full date and time, so any shift made while the dialog was open must have been
  // undone, and the session's clock must stand still.
  EXPECT_EQ(clock.Now(), start);
}

TEST_F(SetupFixture, TimeDateCompleteEntriesSetTheProgramClockInLocalTime) {
  TimeDateEntries entries;
  Open([&](tui::Application& app) {
    return RunTimeDateDialog(app, entries, setup.switches, clock);
  });
  s.Press(AltKey('t'));
  s.Type("0930");
  s.Press(AltKey('d'));
  // The day comes first: 01 02 2027 is 1 February, as the expected value below shows.
  s.Type("01022027");
  s.Press(AltKey('s'));
  s.Finish();
  EXPECT_EQ(result, tui::cmOK);
  EXPECT_FALSE(s.Shows("ERROR"));
  // The entries carry no seconds, so the comparison puts 0 in their place on both sides.
  DateTime now = clock.Now();
  // 09:30 local under +4:00 is 13:30 UTC.
  EXPECT_EQ((DateTime{now.year, now.month, now.day, now.hour, now.minute, 0}),
            (DateTime{2027, 2, 1, 13, 30, 0}));
  EXPECT_EQ(entries.TimeEntry, "0930");
}

TEST_F(SetupFixture, BandSaveUpperCasesLimitsAndRewritesBandHeaderRecords) {
  std::vector<std::vector<std::uint8_t>> before;
  // All header records are kept from before, since the test has to show both which ones change and
  // which do not.
  for (int n = 0; n < kHeaderRecords; ++n) before.push_back(HeaderRecord(n));
  OpenLogbookTables log = Tables();
  Open([&](tui::Application& app) { return RunBandSetupDialog(app, log); });
  ASSERT_TRUE(s.Shows("TEST.KLV -> Band Setup"));
  s.Press(AltKey('m'));  // band 12
  s.Type("SAX");         // cut to the row's three characters
  s.Press(KeyCode::Tab);
  s.Type("c");
  s.Press(KeyCode::Tab);
  s.Type("d");
  s.Press(AltKey('a'));
  s.Finish();
  EXPECT_EQ(result, tui::cmOK);
  EXPECT_EQ(bands.Row(12).name, "SAX");
  EXPECT_EQ(bands.Row(12).lower, "C");
  EXPECT_EQ(bands.Row(12).upper, "D");
  // The name list is a separate copy of the band names and has to follow the table.
  EXPECT_EQ(names.Band(12), "SAX");
  for (int n : {1, 2, 3}) EXPECT_EQ(HeaderRecord(n), ExpectedHeader(n)) << "header " << n;
  // Records 1 and 2 could match their expected bytes without having been written. Record 3 must
  // differ from before, which proves that the edit reached the file.
  EXPECT_NE(HeaderRecord(3), before[3]);
  for (int n : {0, 4, 5}) EXPECT_EQ(HeaderRecord(n), before[n]) << "header " << n;
}

// The limits are put in upper case even without a save, so memory and the logbook's header differ
// afterwards until the table is stored.
TEST_F(SetupFixture, BandOkUpperCasesLimitsButLeavesTheHeader) {
  auto file = ReadWholeFile(logPath).value();
  OpenLogbookTables log = Tables();
  Open([&](tui::Application& app) { return RunBandSetupDialog(app, log); });
  s.Press(AltKey('n'));  // band 13
  // Tab passes over the name to the lower limit.
  s.Press(KeyCode::Tab);
  s.Type("e");
  s.Press(AltKey('o'));
  s.Finish();
  EXPECT_EQ(bands.Row(13).lower, "E");
  EXPECT_EQ(ReadWholeFile(logPath).value(), file);
}

TEST(ModeSetupTest, NamesUpperCasedEvenOnOk) {
  struct Case {
    KeyInput close;
    bool stored;
  };
  // Both ways of closing must give the same names in memory; stored tells whether the header may
  // change.
  for (const Case& c : {Case{AltKey('o'), false}, Case{AltKey('a'), true}}) {
    SetupWorld w;
    auto header0 = w.HeaderRecord(0);
    OpenLogbookTables log = w.Tables();
    w.Open([&](tui::Application& app) { return RunModeSetupDialog(app, log); });
    ASSERT_TRUE(w.s.Shows("TEST.KLV -> Mode Setup"));
    w.s.Press(AltKey('4'));
    w.s.Type("psk");
    w.s.Press(c.close);
    w.s.Finish();
    EXPECT_EQ(w.modes.Name(4), "PSK") << c.stored;
    EXPECT_EQ(w.names.Mode(4), "PSK") << c.stored;
    // Header record 0 carries the mode names. After OK it must still equal the copy taken before
    // the dialog opened.
    EXPECT_EQ(w.HeaderRecord(0), c.stored ? w.ExpectedHeader(0) : header0) << c.stored;
  }
}

// Every dialog hands back exactly what it was given when it is escaped
// untouched: each field went into its own control and came back.
TEST(SetupDialogsTest, EscapedUntouchedEveryDialogKeepsItsValues) {
  struct Case {
    const char* title;
    std::function<tui::Command(SetupWorld&, tui::Application&)> run;
  } cases[] = {
      {"Personal Information",
       [](SetupWorld& w, tui::Application& app) {
         return RunPersonalInfoDialog(app, w.setup, w.dir.Path());
       }},
      {"Switches and Notes",
       [](SetupWorld& w, tui::Application& app) {
         return RunSwitchesDialog(app, w.setup, w.dir.Path(), w.clock);
       }},
      {"Text Printer Setup",
       [](SetupWorld& w, tui::Application& app) {
         return RunPrinterSetupDialog(app, w.setup, w.dir.Path());
       }},
      {"Terminal Setup",
       [](SetupWorld& w, tui::Application& app) {
         return RunTerminalSetupDialog(app, w.setup, w.dir.Path());
       }},
      {"Band Setup",
       [](SetupWorld& w, tui::Application& app) {
         // The tables struct lives in the lambda and so lasts exactly as long as the dialog that
         // uses it.
         OpenLogbookTables log = w.Tables();
         return RunBandSetupDialog(app, log);
       }},
      {"Mode Setup",
       [](SetupWorld& w, tui::Application& app) {
         OpenLogbookTables log = w.Tables();
         return RunModeSetupDialog(app, log);
       }},
  };
  for (const Case& c : cases) {
    SetupWorld w;
    // These values are set in memory only, while the file still holds the defaults. The line
    // counts must agree with their texts, 72 and 1.5 * 6 = 9, since the printer dialog may work
    // them out again on closing.
    w.setup.printer = {2, 5, 1, 0, "72", "1.5", "Line of twenty chars", 72, 9};
    w.setup.terminal = {6, 3, 8, "7", "E", "2", 1, 0, 1, 1};
    // Mixed case is used on purpose: upper-casing on the way out would break the comparison.
    w.setup.personal = {"Ann",    "Lee",   "Main St 1", "Paris", "ON",
                        "JN18eu", "75001", "France",    "Seine"};
    w.setup.switches.Latitude = "-45.5";
    w.setup.switches.DistanceUnit = 2;
    w.setup.switches.AutoDateTime = 1;
    w.setup.ownCall.OwnCall = "F1ABC";
    w.bands.Row(12) = {"SAT", "A", "Z"};
    w.modes.Name(6) = "PSK";
    // Copies, because the dialog works on the originals in w.
    const SetupData setup = w.setup;
    const BandTable bands = w.bands;
    const ModeTable modes = w.modes;
    w.Open([&w, &c](tui::Application& app) { return c.run(w, app); });
    ASSERT_TRUE(w.s.Shows(c.title)) << c.title;
    w.s.Press(KeyCode::Esc);
    w.s.Finish();
    EXPECT_EQ(w.result, tui::cmCancel) << c.title;
    EXPECT_EQ(w.setup, setup) << c.title;
    EXPECT_EQ(w.bands, bands) << c.title;
    EXPECT_EQ(w.modes, modes) << c.title;
  }
}

// Save on a logbook that cannot be written: the notice names the file and
// says the table is kept in memory only; the header stays as it was.
TEST(TableSetupTest, SaveThatCannotStoreSaysTheTableIsInMemoryOnly) {
  // One row for each table dialog: the key that reaches a field, the word the notice uses, and a
  // function that fetches the edited name from the tables.
  struct Case {
    const char* name;
    std::function<tui::Command(tui::Application&, OpenLogbookTables&)> run;
    KeyInput field;
    const char* table;
    std::function<std::string(SetupWorld&)> edited;
  };
  const Case cases[] = {
      {"band", RunBandSetupDialog, AltKey('n'), "Band",
       [](SetupWorld& w) { return w.bands.Row(13).name; }},
      {"mode", RunModeSetupDialog, AltKey('4'), "Mode",
       [](SetupWorld& w) { return w.modes.Name(4); }},
  };
  for (const Case& c : cases) {
    SetupWorld w;
    auto file = ReadWholeFile(w.logPath).value();
    // Made after SetupWorld has written the header, and destroyed before w and its directory.
    test::UnwritableFile unwritable(w.logPath);
    // The skip leaves the whole test, not just this pass of the loop.
    if (!unwritable.Made()) GTEST_SKIP() << "this file system cannot make a file unwritable";
    OpenLogbookTables log = w.Tables();
    w.Open([&](tui::Application& app) { return c.run(app, log); });
    w.s.Press(c.field);
    w.s.Type("X");
    w.s.Press(AltKey('a'));
    ASSERT_TRUE(w.s.Shows("ERROR")) << c.name;
    EXPECT_TRUE(w.s.Shows(w.logPath)) << c.name;
    EXPECT_TRUE(w.s.Shows(std::string("Unable to Store the ") + c.table + " Table:")) << c.name;
    EXPECT_TRUE(w.s.Shows("It is Kept in Memory Only.")) << c.name;
    // Answers the notice, which stands over the dialog until a key is pressed.
    w.s.Press(KeyCode::Enter);
    w.s.Finish();
    // The command tells that save was chosen, not that it succeeded: a failed store also ends in
    // cmOK, with the new name kept in the tables.
    EXPECT_EQ(w.result, tui::cmOK) << c.name;
    EXPECT_EQ(c.edited(w), "X") << c.name;
    EXPECT_EQ(ReadWholeFile(w.logPath).value(), file) << c.name;
  }
}

// Save that cannot write the configuration file (read only, or missing on a
// full disk): the notice names the file and says the values stay in effect;
// the file is as it was (or still missing).
TEST(ConfigSetupTest, SaveThatCannotWriteTheFileIsTold) {
  struct Dialog {
    const char* name;
    std::function<tui::Command(SetupWorld&, tui::Application&)> run;
    tui::HelpContext help;
  };
  const Dialog dialogs[] = {
      {"personal",
       [](SetupWorld& w, tui::Application& app) {
         return RunPersonalInfoDialog(app, w.setup, w.dir.Path());
       },
       hcPersonal},
      {"switches",
       [](SetupWorld& w, tui::Application& app) {
         return RunSwitchesDialog(app, w.setup, w.dir.Path(), w.clock);
       },
       hcSwitches},
      {"printer",
       [](SetupWorld& w, tui::Application& app) {
         return RunPrinterSetupDialog(app, w.setup, w.dir.Path());
       },
       hcPrinterSetup},
      {"terminal",
       [](SetupWorld& w, tui::Application& app) {
         return RunTerminalSetupDialog(app, w.setup, w.dir.Path());
       },
       hcTerminalSetup},
  };
  for (const Dialog& d : dialogs)
    for (bool fullDisk : {false, true}) {
      // Adds the dialog and the kind of failure to each message in this pass, so the checks below
      // need not name them.
      SCOPED_TRACE(std::string(d.name) + (fullDisk ? ", full disk" : ", read-only file"));
      SetupWorld w;
      const std::string path = w.dir.File(kSetupFileName);
      // An empty optional stands for a missing file, so one comparison at the end serves both
      // cases.
      std::optional<std::vector<std::uint8_t>> before = w.SetupFile();
      // Held as optionals because a pass uses only one of the two, and because each may start only
      // after SetupWorld has written its files.
      std::optional<test::DiskFull> full;
      std::optional<test::UnwritableFile> readOnly;
      if (fullDisk) {
        // With the file gone, the save has to create it, which is the step the full disk makes
        // fail.
        ASSERT_TRUE(RemoveFile(path));
        before.reset();
        full.emplace(0);
      } else {
        readOnly.emplace(path);
        if (!readOnly->Made()) GTEST_SKIP() << "this file system cannot make a file unwritable";
      }
      w.Open([&](tui::Application& app) { return d.run(w, app); });
      // Nothing is edited beforehand: save writes the file even when no value has changed.
      w.s.Press(AltKey('a'));
      ASSERT_TRUE(w.s.Shows("ERROR"));
      EXPECT_TRUE(w.s.Shows(path));
      EXPECT_TRUE(w.s.Shows("Unable to Save the Setup: the Disk is Full"));
      EXPECT_TRUE(w.s.Shows("The Values Stay in Effect Until the Program Ends."));
      w.s.Press(KeyCode::Enter);
      w.s.Finish();
      // Ends the full disk before the file is looked at; it has no effect in the read-only case,
      // where full is empty.
      full.reset();
      EXPECT_EQ(w.result, tui::cmOK);
      // The read-only file must have its old bytes, and the removed one must still be missing,
      // with no partly written file left behind.
      EXPECT_EQ(ReadWholeFile(path), before);
    }
}

}  // namespace
}  // namespace kelvo::setup_views

// The running program tells what failed and keeps what it can: statistics
// that cannot be saved at exit, a rebuild stopped with Esc, a merge that was
// interrupted, a logbook that cannot be opened again after the shell (the
// terminal's case is in terminal_command_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/kelvo_app.h"
#include "logbook/logbook_file.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "summary/statistics_stamp.h"
#include "summary/summary_files.h"
#include "tests/logbook/logbook_test_support.h"
#include "tests/support/disk_full.h"
#include "tests/support/immutable_file.h"
#include "tests/support/kelvo_on_screen.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class ReliabilityCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(logs_); }
  void TearDown() override {
    if (!s_.Finished()) s_.Finish();
  }

  // logs/LOG1.KLV with one contact of Germany and statistics files that
  // hold a country without contacts: what an old file set may hold, and
  // what only a rebuild that runs to its end removes.
  void WriteLogBook() {
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    LogBookFile log;
    log.SetLogPath(logs_, "LOG1.KLV");
    ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
    EntryForm f = test::Contact("DL1ABC", "kept remark");
    f.country = "Fed. Rep. of Germany";
    ASSERT_TRUE(log.StoreQso(f, 1));
    log.CloseLogBook();
    LogSummary summary;
    summary.FindOrAddCountryCounts("Gone Land", "AF");
    ASSERT_TRUE(WriteSummary(summary, Paths()).saved);
  }
  SummaryPaths Paths() const { return {logs_ + "LOG1.CSU", logs_ + "LOG1.ZSU"}; }

  void StartOnLogBook() {
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
    ASSERT_TRUE(test::ChooseFirstLogBook(s_, logs_ + "LOG1.KLV"));
  }
  void PastTheAboutBox() {
    ASSERT_TRUE(s_.Shows("BRISK AMATEUR SOFTWORKS")) << Dump();
    s_.Press(KeyCode::Enter);
  }

  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir home_;
  test::ProgramEnvironment environment_{home_.Path()};
  std::string logs_ = home_.Path() + "logs/";
  test::TestSession s_;
};

// The program was killed earlier: its statistics are counted again when the
// logbook opens, and at exit they cannot be written (a full disk, an
// unwritable folder). The notice names the file and says what is kept; the
// old files stay as they were.
class StatisticsAtExitTest : public ReliabilityCommandsTest,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(StatisticsAtExitTest, ThatCannotBeSavedAreToldAndTheOldFilesKept) {
  const bool fullDisk = GetParam();
  WriteLogBook();
  ASSERT_TRUE(WriteStatisticsStamp(logs_ + "LOG1.SST", StatisticsStamp{}));
  const SummaryFileBytes before = ReadSummaryFiles(Paths());
  StartOnLogBook();
  PastTheAboutBox();
  {
    std::optional<test::DiskFull> full;
    std::optional<test::UnwritableFolder> folder;
    if (fullDisk)
      full.emplace(1000);
    else
      folder.emplace(logs_);
    if (folder && !folder->Made()) GTEST_SKIP() << "no unwritable folder here";
    s_.Press(AltKey('x'));
    EXPECT_TRUE(s_.Shows("ERROR")) << Dump();
    EXPECT_TRUE(s_.Shows("Unable to Save the Statistics: the Disk is")) << Dump();
    EXPECT_TRUE(s_.Shows("The Contacts Are Kept; the Statistics Are")) << Dump();
    EXPECT_TRUE(s_.Shows(logs_ + "LOG1.")) << Dump();
    s_.Press(KeyCode::Enter);
    s_.Finish();
  }
  const SummaryFileBytes after = ReadSummaryFiles(Paths());
  EXPECT_EQ(after.countries, before.countries);
  EXPECT_EQ(after.zones, before.zones);
  EXPECT_EQ(ReadStatisticsStamp(logs_ + "LOG1.SST"), (StatisticsStamp{false, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(FullDiskOrUnwritableFolder, StatisticsAtExitTest, ::testing::Bool());

TEST_F(ReliabilityCommandsTest, EscapeStopsTheRebuildAndTheOldStatisticsStay) {
  WriteLogBook();
  const SummaryFileBytes before = ReadSummaryFiles(Paths());
  StartOnLogBook();
  PastTheAboutBox();
  s_.Press(AltKey('u'));
  s_.Press(KeyCode::End);  // "Rebuilt Summary"
  // Esc is there by the time the rebuild first looks.
  InputEvent enter, esc;
  enter.key = Key(KeyCode::Enter);
  esc.key = Key(KeyCode::Esc);
  s_.Input().PushAll({enter, esc});
  s_.WaitIdle();
  EXPECT_FALSE(s_.Shows("Rebuilding Summary")) << Dump();
  EXPECT_EQ(ReadSummaryFiles(Paths()).countries, before.countries);
  s_.Press(AltKey('x'));
  s_.Finish();
  // The old statistics, unchanged, went back to their files at the close.
  EXPECT_EQ(ReadSummaryFiles(Paths()).countries, before.countries);
}

TEST_F(ReliabilityCommandsTest, InterruptedMergeIsToldWhenTheLogBookOpens) {
  WriteLogBook();
  OperationMarker m;
  m.operation = kOperationMerge;
  m.source = "SECOND.KLV";
  m.contactsBefore = 0;
  ASSERT_TRUE(WriteOperationMarker(logs_ + "LOG1.KLV", m));
  StartOnLogBook();
  ASSERT_TRUE(s_.Shows("Warning")) << Dump();
  EXPECT_TRUE(s_.Shows("The Merge of SECOND.KLV Was Interrupted.")) << Dump();
  EXPECT_TRUE(s_.Shows("1 Contact(s) of SECOND.KLV Were Appended:")) << Dump();
  EXPECT_TRUE(s_.Shows("Contacts 1 to 1 of LOG1.KLV.")) << Dump();
  EXPECT_TRUE(s_.Shows("Its Statistics Were Counted Again.")) << Dump();
  s_.Press(KeyCode::Enter);
  PastTheAboutBox();
  EXPECT_FALSE(FileExists(OperationMarkerPath(logs_ + "LOG1.KLV")));
  s_.Press(AltKey('x'));
  s_.Finish();
  // The recount reached the files at the close: Germany, no "Gone Land".
  LogSummary saved;
  LoadSummary(saved, Paths());
  ASSERT_EQ(saved.Countries().size(), 1u);
  EXPECT_EQ(saved.Countries()[0].name, "Fed. Rep. of Germany");
}

// An ADIF import was cut short after it had appended a contact: the open
// tells it in the words of the program's other notices.
TEST_F(ReliabilityCommandsTest, InterruptedImportIsToldWhenTheLogBookOpens) {
  WriteLogBook();
  ASSERT_TRUE(BeginLogOperation(logs_ + "LOG1.KLV", kOperationImport, "X.ADI"));
  {
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    LogBookFile log;
    log.SetLogPath(logs_, "LOG1.KLV");
    ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
    ASSERT_TRUE(log.StoreQso(test::Contact("DL2ABC"), 2));
    log.CloseLogBook();
  }
  StartOnLogBook();
  ASSERT_TRUE(s_.Shows("Warning")) << Dump();
  EXPECT_TRUE(s_.Shows("The Import of X.ADI Was Interrupted.")) << Dump();
  EXPECT_TRUE(s_.Shows("1 Contact(s) of X.ADI Were Appended:")) << Dump();
  EXPECT_TRUE(s_.Shows("Contacts 2 to 2 of LOG1.KLV.")) << Dump();
  EXPECT_TRUE(s_.Shows("Importing It Again Adds Only What Is Missing.")) << Dump();
  EXPECT_TRUE(s_.Shows("Its Statistics Were Counted Again.")) << Dump();
  EXPECT_FALSE(s_.Shows("import of")) << Dump();
  s_.Press(KeyCode::Enter);
  PastTheAboutBox();
  EXPECT_FALSE(FileExists(OperationMarkerPath(logs_ + "LOG1.KLV")));
  s_.Press(AltKey('x'));
  s_.Finish();
}

// Damage beside the logbook found at open is told, and the logbook opens
// as it is: a remark file cut short, a marker this program never wrote.
struct DamageAtOpen {
  const char* what;
  void (*damage)(const std::string& logs);
  const char* told;
};

class DamageAtOpenTest : public ReliabilityCommandsTest,
                         public ::testing::WithParamInterface<DamageAtOpen> {};

TEST_P(DamageAtOpenTest, IsToldAndTheLogBookOpensAsItIs) {
  WriteLogBook();
  GetParam().damage(logs_);
  const auto marker = test::FileBytes(logs_ + "LOG1.OPS");
  StartOnLogBook();
  ASSERT_TRUE(s_.Shows("Warning")) << Dump();
  EXPECT_TRUE(s_.Shows(GetParam().told)) << Dump();
  s_.Press(KeyCode::Enter);
  PastTheAboutBox();
  EXPECT_EQ(test::FileBytes(logs_ + "LOG1.OPS"), marker) << "left alone";
  s_.Press(AltKey('x'));
  s_.Finish();
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageAtOpenTest,
                         ::testing::Values(DamageAtOpen{"ShortRemarkFile",
                                                        [](const std::string& logs) {
                                                          std::filesystem::resize_file(
                                                              logs + "LOG1.MEM", 0);
                                                        },
                                                        "Its Remark File LOG1.MEM Is Shorter Than"},
                                           DamageAtOpen{"MarkerOutOfTheFolder",
                                                        [](const std::string& logs) {
                                                          std::ofstream(logs + "LOG1.OPS")
                                                              << "Kelvo operation in progress\n"
                                                                 "Operation=Pack\nTemporary=../x\n";
                                                        },
                                                        "LOG1.OPS Beside It Was Not Written by"}),
                         [](const auto& info) { return std::string(info.param.what); });

// The shell replaced the logbook with a file too large to be one: the
// program says why it cannot open it and lets the operator choose another.
TEST_F(ReliabilityCommandsTest, LogBookThatCannotBeOpenedAfterTheShellIsToldAndChosenAgain) {
  WriteLogBook();
  const std::string script = home_.Path() + "shell.sh";
  std::ofstream(script) << "#!/bin/sh\ntruncate -s " << (std::int64_t{1} << 31) * 125 + 750 << " "
                        << logs_ << "LOG1.KLV\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  environment_.Set("SHELL", script);
  StartOnLogBook();
  PastTheAboutBox();
  s_.Press(KeyCode::F9);
  ASSERT_TRUE(s_.Shows("Holds Too Many Records: a LogBook Holds")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Select Log File")) << Dump();
  s_.Type(logs_ + "LOG2.KLV\r");
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_TRUE(FileExists(logs_ + "LOG2.KLV"));
}

}  // namespace
}  // namespace kelvo

// "LoTW Upload" and "LoTW Confirmations" from the Log menu of the running
// program, against a stand-in tqsl and a stand-in LoTW.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/kelvo_app.h"
#include "platform/files.h"
#include "qsl_services/service_marks.h"
#include "summary/summary_files.h"
#include "tests/qsl_services/lotw_fixture.h"
#include "tests/qsl_services/service_stand_in.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

// Drives the whole program through keystrokes and screen text, with the network service and the
// signing tool replaced. Set-up writes the login file, points the environment at the local server,
// starts the program, and imports one contact, so a fixture test begins with a single record
// numbered 1. Tests then pick a command from the menu, read the counts it shows, and check what
// was left on disk or reached the server. The real-time queue test stands apart from the fixture
// and enters its contact by hand.
class ServiceCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.Write(".netrc", "machine lotw.arrl.org login QH6ME password s3cret\n");
    // Owner-only access is needed: a login file that others can read is refused, as a later test
    // checks.
    chmod(home_.File(".netrc").c_str(), 0600);
    environment_.Set("HOME", home_.Path());
    environment_.Set("KELVO_LOTW_URL", lotw_.Url());
    environment_.Set("KELVO_CA_FILE", lotw_.CertFile());
    dir_.Write("IN.ADI",
               "<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
               "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n");
    // The variables above are set before the program starts.
    Start();
    ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));
    LogMenuFromEnd(6);  // "Import ADIF"
    s_.Type(dir_.Path() + "IN.ADI\r");
    ASSERT_TRUE(s_.Shows("Imported: 1")) << Dump();
    s_.Press(KeyCode::Enter);
  }
  // A failed ASSERT leaves a test early with the program still running, so it is ended here unless
  // the test already did so.
  void TearDown() override {
    if (!s_.Finished()) s_.Finish();
  }
  void Start() {
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
  }
  // The count depends on the order of the menu's entries: 6 reaches the import, 4 the upload and 3
  // the confirmations. An entry added among them shifts these numbers in the tests.
  void LogMenuFromEnd(int up) {
    s_.Press(AltKey('l'));
    for (int i = 0; i < up; ++i) s_.Press(KeyCode::Up);
    s_.Press(KeyCode::Enter);
  }
  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  // Member order matters: environment_ is built from dir_, and s_, declared last, is destroyed
  // first, while the directories, server and environment still exist.
  test::TempDir dir_, home_, bin_;
  test::StandInService lotw_{test::StandInService::Kind::Lotw};
  test::ProgramEnvironment environment_{dir_.Path()};
  test::TestSession s_;
};

TEST_F(ServiceCommandsTest, ConfirmationsFromTheMenuShowTheirCountsAndAwards) {
  // The first record matches the imported contact although its time is 1310 and the logbook has
  // 1300. K1ABC is not in the logbook, which gives the one unmatched record.
  lotw_.Serve(
      test::LotwReportText({test::LotwRecordText("DL1ABC", "20240105", "1310", "20M", "SSB"),
                            test::LotwRecordText("K1ABC", "20240105", "1310", "20M", "SSB")}));
  LogMenuFromEnd(3);
  ASSERT_TRUE(s_.Shows("Newly Confirmed: 1")) << Dump();
  EXPECT_TRUE(s_.Shows("Not Matched: 1")) << Dump();
  EXPECT_TRUE(s_.Shows("DXCC 20m SSB: 0 -> 1")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  // The program is ended before its summary files are read back.
  s_.Finish();
  LogSummary summary;
  LoadSummary(summary, {dir_.Path() + "LOG.CSU", dir_.Path() + "LOG.ZSU"});
  std::int64_t confirmed = 0;
  // Modes and bands count from 1. Summing every cell shows that the confirmation was counted once
  // in total, not merely that some cell holds it.
  for (const CountryCounts& c : summary.Countries())
    for (int m = 1; m <= kSummaryModes; ++m)
      for (int b = 1; b <= kSummaryBands; ++b) confirmed += c.counts.At(m, b).confirmed;
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(test::KeptMark(dir_.File("LOG.KLV"), 1, kLotwReceived), "Y");
}

// Without a .netrc entry the login is asked, the password shown as stars.
TEST_F(ServiceCommandsTest, ALoginMissingFromNetrcIsAskedWithoutShowingThePassword) {
  // The program is already running at this point, so the test also requires the login to be looked
  // up when the command runs, not kept from the start.
  std::remove(home_.File(".netrc").c_str());
  lotw_.Serve(
      test::LotwReportText({test::LotwRecordText("DL1ABC", "20240105", "1310", "20M", "SSB")}));
  LogMenuFromEnd(3);
  ASSERT_TRUE(s_.Shows("LoTW Login")) << Dump();
  // Tab moves from the login to the password, whose eight characters must appear as eight stars.
  s_.Type("QH6ME\tpa55word");
  EXPECT_TRUE(s_.Shows("********")) << Dump();
  EXPECT_FALSE(s_.Shows("pa55word")) << Dump();
  s_.Press(KeyCode::Enter);
  ASSERT_TRUE(s_.Shows("Newly Confirmed: 1")) << Dump();
  s_.Press(KeyCode::Enter);
  // Shows that the typed login, not just some login, went into the request.
  EXPECT_NE(lotw_.Requests().find("login=QH6ME&password=pa55word&"), std::string::npos);
  // A .netrc that others may read is refused, and nothing is asked.
  home_.Write(".netrc", "machine lotw.arrl.org login QH6ME password s3cret\n");
  // Mode 0644 lets group and others read the file. The command must then stop with a message and
  // not fall back to the login dialog.
  chmod(home_.File(".netrc").c_str(), 0644);
  LogMenuFromEnd(3);
  EXPECT_TRUE(s_.Shows("may be read by others")) << Dump();
  EXPECT_FALSE(s_.Shows("LoTW Login")) << Dump();
  s_.Press(KeyCode::Enter);
}

TEST_F(ServiceCommandsTest, UploadFromTheMenuMarksWhatTqslTook) {
  bin_.Write("tqsl", "#!/bin/sh\necho 'Final Status: Success(0)' >&2\nexit 0\n");
  chmod(bin_.File("tqsl").c_str(), 0755);
  environment_.Set("PATH", bin_.Path() + ":/usr/bin:/bin");
  environment_.Set("DISPLAY", ":99");
  environment_.Set("KELVO_LOTW_LOCATION", "Home");
  LogMenuFromEnd(4);
  ASSERT_TRUE(s_.Shows("Uploaded and Marked: 1")) << Dump();
  EXPECT_TRUE(s_.Shows("Final Status: Success(0)")) << Dump();
  s_.Press(KeyCode::Enter);
  // The mark written by the first upload takes the only contact out of the second, so the count
  // drops from 1 to 0.
  LogMenuFromEnd(4);  // nothing left to send
  ASSERT_TRUE(s_.Shows("Contacts Not Yet Sent: 0")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
  EXPECT_EQ(test::KeptMark(dir_.File("LOG.KLV"), 1, kLotwSent), "Y");
}

// With KELVO_CLUBLOG_REALTIME=1 a contact saved in the record edit dialog
// is queued on disk at once; one that cannot be sent (here: no own call to
// send it under) stays queued.
TEST(ClubLogRealTimeTest, ASavedContactIsQueuedBesideTheLogbook) {
  test::TempDir dir, home;
  test::StandInService clublog(test::StandInService::Kind::ClubLog);
  home.Write(".netrc", "machine clublog.org login me@example.org password app-pass\n");
  chmod(home.File(".netrc").c_str(), 0600);
  test::ProgramEnvironment environment{dir.Path()};
  environment.Set("HOME", home.Path());
  environment.Set("KELVO_CLUBLOG_REALTIME", "1");
  environment.Set("KELVO_CLUBLOG_URL", clublog.Url());
  environment.Set("KELVO_CLUBLOG_API", "KEY123");
  test::TestSession s;
  s.Start([&] { RunKelvo(s.Screen(), s.Input(), s.Clock()); });
  ASSERT_TRUE(test::OpenFirstLogBook(s, dir.File("LOG.KLV")));
  s.Press(KeyCode::F2);
  // The Alt keys go to the call, mode and frequency fields in turn, and Alt-A saves the contact.
  s.Press(AltKey('c'));
  s.Type("DL1ABC\t");
  s.Press(AltKey('m'));
  s.Type("CW\t");
  s.Press(AltKey('f'));
  s.Type("14.025\t");
  s.Press(AltKey('a'));
  EXPECT_FALSE(s.Shows("ERROR")) << test::OnMemoryScreen(s).Text();
  // Read while the program is still running, so the queue has to be written at the save and not on
  // exit.
  EXPECT_EQ(test::ReadText(dir.File("LOG.CLQ")), "1\n");
  s.Press(KeyCode::Esc);
  s.Press(AltKey('x'));
  s.Finish();
  // The entry outlives the program, and the empty request log shows that it is still queued
  // because nothing was sent.
  EXPECT_EQ(test::ReadText(dir.File("LOG.CLQ")), "1\n");
  EXPECT_EQ(clublog.Requests(), "");
}

}  // namespace
}  // namespace kelvo

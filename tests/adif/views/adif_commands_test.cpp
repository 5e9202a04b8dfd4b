// "Import ADIF" and "Export ADIF" from the Log menu of the running program,
// and a logbook that another program holds open.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/kelvo_app.h"
#include "platform/files.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class AdifCommandsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!s_.Finished()) s_.Finish();
  }

  void Start() { s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); }); }

  // The last items of the Log menu, counted from its end.
  void LogMenuFromEnd(int up) {
    s_.Press(AltKey('l'));
    for (int i = 0; i < up; ++i) s_.Press(KeyCode::Up);
    s_.Press(KeyCode::Enter);
  }

  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir dir_;
  test::ProgramEnvironment environment_{dir_.Path()};
  tui::testing::TestSession s_;
};

TEST_F(AdifCommandsTest, ImportThenExportShowTheirCounts) {
  dir_.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"
                                   "<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 "
                                   "<FREQ:5>7.010 <MODE:3>FT8 <EOR>\n"));
  Start();
  ASSERT_TRUE(test::OpenFirstLogBook(s_, dir_.File("LOG.KLV")));

  LogMenuFromEnd(3);  // past "DX Spots" and "Export ADIF"
  ASSERT_TRUE(s_.Shows("Import ADIF File")) << Dump();
  s_.Type(dir_.Path() + "IN.ADI\r");
  EXPECT_TRUE(s_.Shows("Imported: 1")) << Dump();
  EXPECT_TRUE(s_.Shows("Rejected: 1")) << Dump();
  EXPECT_TRUE(s_.Shows("IN.rejected.adi")) << Dump();
  s_.Press(KeyCode::Enter);

  LogMenuFromEnd(2);
  ASSERT_TRUE(s_.Shows("Export ADIF File")) << Dump();
  s_.Type(dir_.Path() + "OUT.ADI\r");
  EXPECT_TRUE(s_.Shows("Contacts Exported: 1")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
  auto out = ReadWholeFile(dir_.Path() + "OUT.ADI");
  ASSERT_TRUE(out);
  EXPECT_NE(std::string(out->begin(), out->end()).find("<CALL:6>DL1ABC"), std::string::npos);
}

TEST_F(AdifCommandsTest, ALogbookOpenElsewhereIsRefusedWithItsName) {
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile elsewhere;
  elsewhere.SetLogPath(dir_.Path(), "LOG.KLV");
  ASSERT_TRUE(elsewhere.OpenLogBook(bands, modes, lists));
  Start();
  s_.Press(KeyCode::Enter);  // no configuration file yet
  ASSERT_TRUE(s_.Shows("Select Log File")) << Dump();
  s_.Type(dir_.Path() + "LOG.KLV\r");
  EXPECT_TRUE(s_.Shows("Is Open in Another Kelvo or kelvo-log")) << Dump();
  EXPECT_TRUE(s_.Shows("LOG.KLV")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_TRUE(s_.Shows("Select Log File")) << Dump();
  elsewhere.CloseLogBook();
  s_.Type(dir_.Path() + "LOG.KLV\r");
  EXPECT_TRUE(s_.Shows("BRISK AMATEUR SOFTWORKS")) << Dump();
  s_.Press(KeyCode::Enter);
  s_.Press(AltKey('x'));
  s_.Finish();
}

}  // namespace
}  // namespace kelvo

// DX spots in the whole program: a cluster of the test's own on a loopback
// port sends spot lines to the terminal (telnet:); the needed ones are
// coloured with the latest in row 24, the DX Spots window lists them after
// a jump-off, and Enter logs one through the record edit dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/kelvo_app.h"
#include "spots/spot_status.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/loopback_server.h"
#include "tests/support/rigctld.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class SpotsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { environment_.Set("KELVO_COM1", "telnet:" + cluster_.HostPort()); }
  void TearDown() override {
    if (!s_.Finished()) s_.Finish();
  }
  void StartWithNewLogbook() {
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
    ASSERT_TRUE(test::OpenFirstLogBook(s_, home_.File("LOG1")));
  }
  // Logs one contact through F2.
  void LogContact(const std::string& call, const std::string& mode, const std::string& freq) {
    s_.Press(KeyCode::F2);
    s_.Type(call + "\t" + mode + "\t" + freq + "\t");
    s_.Press(AltKey('a'));
    s_.Press(KeyCode::Esc);
  }
  // Leaves the terminal for a while and opens "DX Spots", the last item of
  // the Log menu.
  void JumpOffToTheSpots() {
    s_.Press(AltKey('j'));
    s_.Press(CharKey('y'));
    ASSERT_FALSE(s_.Shows("Packet Mode")) << Dump();
    s_.Press(AltKey('l'));
    s_.Press(KeyCode::End);
    s_.Press(KeyCode::Enter);
    ASSERT_TRUE(ShowsSoon("DX Spots - All")) << Dump();
  }
  bool ShowsSoon(const std::string& text, int seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!s_.Shows(text)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      s_.Tick();
    }
    return true;
  }
  // The screen row that shows the text, -1 when none does.
  int RowOf(const std::string& text) {
    for (int y = 0; y < 25; ++y)
      if (s_.Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir home_;
  test::ProgramEnvironment environment_{home_.Path()};
  test::LoopbackServer cluster_;
  test::TestSession s_;
};

TEST_F(SpotsCommandTest, TheClusterStreamIsMarkedListedAndLogged) {
  StartWithNewLogbook();
  LogContact("DL1ABC", "CW", "14.025");  // Germany: worked on 20 m CW, not confirmed
  s_.Press(KeyCode::F8);
  ASSERT_TRUE(s_.Shows("Kelvo V3.01 Packet Mode")) << Dump();
  ASSERT_TRUE(cluster_.Accept());
  cluster_.Send(
      "login: K1ABC\r\n"
      "DX de W3LPL:     14025.0  JA1ABC       CW 599                         1200Z\r\n"
      "DX de W3LPL:      7025.0  DL2XYZ       tnx qso                        1201Z\r\n"
      "DX de DK8JP-#:  14250.0  DL3XYZ       SSB 59                         1202Z\r\n"
      "WWV de VE7CC <18>:   SFI=70, A=5, K=1\r\n"
      "DX de VE7CC-1:   14030.0  DL4XYZ       CW 22 dB 24 WPM CQ             1203Z FN20\r\n"
      "DX de W3LPL:     14074.5  DL5XYZ       FT8 -12 dB                     1204Z\r\n");
  ASSERT_TRUE(ShowsSoon("DL5XYZ")) << Dump();
  struct Mark {
    const char* call;
    std::uint8_t attr;
  };
  const Mark kMarks[] = {
      {"JA1ABC", StatusAttr(SpotStatus::NewCountry)},
      {"DL2XYZ", StatusAttr(SpotStatus::NewBand)},
      {"DL3XYZ", StatusAttr(SpotStatus::NewMode)},
      {"DL4XYZ", StatusAttr(SpotStatus::NotConfirmed)},
      {"DL5XYZ", 0x07},
      {"WWV de", 0x07},
      {"login:", 0x07},
  };
  for (const Mark& m : kMarks) {
    const int row = RowOf(m.call);
    ASSERT_GE(row, 0) << m.call << "\n" << Dump();
    EXPECT_EQ(s_.AttrAt(0, row), m.attr) << m.call;
    EXPECT_EQ(s_.AttrAt(70, row), m.attr) << m.call;
  }
  // The 80-column spot with its locator took two rows: both are marked.
  EXPECT_EQ(s_.AttrAt(0, RowOf("DL4XYZ") + 1), StatusAttr(SpotStatus::NotConfirmed));
  // Row 24: the latest needed spot.
  EXPECT_EQ(s_.Row(23).substr(0, 46), "NOT CFM  14030.0  DL4XYZ  Fed. Rep. of Germany");
  EXPECT_EQ(s_.AttrAt(0, 23), StatusAttr(SpotStatus::NotConfirmed));

  // Jumped off, the reader goes on collecting; the window follows.
  JumpOffToTheSpots();
  cluster_.Send("DX de W3LPL:     21025.0  ZS6ABC       CW                             1205Z\r\n");
  ASSERT_TRUE(ShowsSoon("ZS6ABC")) << Dump();
  EXPECT_LT(RowOf("ZS6ABC"), RowOf("DL5XYZ")) << "newest first";
  EXPECT_NE(s_.Row(RowOf("ZS6ABC")).find("South Africa     15  CW     NEW COUNTRY DXC"),
            std::string::npos)
      << s_.Row(RowOf("ZS6ABC"));
  // A mode the logbook has no name for: nothing to tell.
  EXPECT_NE(s_.Row(RowOf("DL5XYZ")).find("20  FT8                DXC"), std::string::npos)
      << s_.Row(RowOf("DL5XYZ"));
  EXPECT_EQ(RowOf("WWV"), -1) << "not a spot";
  s_.Press(AltKey('n'));
  EXPECT_EQ(RowOf("DL5XYZ"), -1) << "needed only";
  EXPECT_GE(RowOf("DL4XYZ"), 0);

  // Enter on the newest spot: a new contact from it.
  s_.Press(KeyCode::Enter);
  ASSERT_TRUE(s_.Shows("Band status for South Africa on CW")) << Dump();
  EXPECT_EQ(s_.RowBytes(2).substr(11, 13), "ZS6ABC       ");
  EXPECT_EQ(s_.RowBytes(2).substr(39, 4), "CW  ");
  EXPECT_EQ(s_.RowBytes(2).substr(67, 7), "21.025 ");
  s_.Press(KeyCode::Esc);
  s_.Press(KeyCode::Esc);
  s_.Press(AltKey('x'));
  s_.Finish();
}

TEST_F(SpotsCommandTest, WithARigEnterTunesItToTheSpotFirst) {
  test::Rigctld daemon;
  daemon.Control({"F", "14205000", "M", "USB", "2400"});
  environment_.Set("KELVO_RIG_MODEL", "2");
  environment_.Set("KELVO_RIG_PORT", daemon.Address());
  StartWithNewLogbook();
  ASSERT_TRUE(ShowsSoon("14.205 USB", 15)) << Dump();
  s_.Press(KeyCode::F8);
  ASSERT_TRUE(cluster_.Accept());
  cluster_.Send("DX de W3LPL:      7003.5  JA1ABC       tnx                            1200Z\r\n");
  ASSERT_TRUE(ShowsSoon("JA1ABC")) << Dump();
  JumpOffToTheSpots();
  s_.Press(KeyCode::Enter);
  ASSERT_TRUE(ShowsSoon("Band status for Japan on CW")) << Dump();
  // The rig goes to the spot; the fields keep the spot's values meanwhile.
  ASSERT_TRUE(ShowsSoon("7.0035 CW", 15)) << Dump();
  EXPECT_EQ(daemon.Control({"f"}).substr(0, 7), "7003500");
  EXPECT_EQ(s_.RowBytes(2).substr(67, 7), "7.0035 ");
  EXPECT_EQ(s_.RowBytes(2).substr(39, 4), "CW  ");
  s_.Press(KeyCode::Esc);
  s_.Press(KeyCode::Esc);
  s_.Press(AltKey('x'));
  s_.Finish();
}

TEST_F(SpotsCommandTest, ARigGoneAwayAndATuneItDroppedAreToldInRow24) {
  auto daemon = std::make_unique<test::Rigctld>();
  environment_.Set("KELVO_RIG_MODEL", "2");
  environment_.Set("KELVO_RIG_PORT", daemon->Address());
  StartWithNewLogbook();
  ASSERT_TRUE(ShowsSoon("145.00 FM", 15)) << Dump();
  s_.Press(KeyCode::F8);
  ASSERT_TRUE(cluster_.Accept());
  cluster_.Send("DX de W3LPL:      7003.5  JA1ABC       tnx                            1200Z\r\n");
  ASSERT_TRUE(ShowsSoon("JA1ABC")) << Dump();
  JumpOffToTheSpots();
  daemon.reset();  // the rig goes away: told with the library's reason
  ASSERT_TRUE(ShowsSoon("No Rig -- ", 15)) << Dump();
  EXPECT_EQ(RowOf("No Rig -- "), 23) << Dump();
  s_.Press(KeyCode::Enter);
  // The rig library's words: the error and what failed.
  ASSERT_TRUE(ShowsSoon("Rig Not Tuned -- IO error -- network_open: failed to connect", 15))
      << Dump();
  EXPECT_EQ(RowOf("Rig Not Tuned -- "), 23) << Dump();
  s_.Press(KeyCode::Esc);
  s_.Press(KeyCode::Esc);
  s_.Press(AltKey('x'));
  s_.Finish();
}

TEST_F(SpotsCommandTest, AClusterLostWhileJumpedOffIsToldAtOnceAndComesBack) {
  StartWithNewLogbook();
  s_.Press(KeyCode::F8);
  ASSERT_TRUE(cluster_.Accept());
  JumpOffToTheSpots();
  EXPECT_EQ(RowOf("connecting again"), -1);
  cluster_.Drop();
  const std::string lost =
      "Port: 1 -- the connection was closed by the other end -- connecting again in 1 s";
  ASSERT_TRUE(ShowsSoon(lost)) << Dump();
  EXPECT_EQ(RowOf(lost), 23) << Dump();  // row 24, below the window
  // The window's title follows in its own redraw.
  EXPECT_TRUE(ShowsSoon("DX Spots - All - Port: 1 -- the connection was closed")) << Dump();
  EXPECT_EQ(RowOf("DX Spots - All - Port: 1 -- the connection was closed"), 1) << Dump();
  ASSERT_TRUE(cluster_.Accept(3000)) << "connected again";
  EXPECT_TRUE(ShowsSoon("DX Spots - All - Port: 1 -- connected again")) << Dump();
  cluster_.Send("DX de K1TTT: 14012.0 DL1ABC cw 1201Z\r\n");
  EXPECT_TRUE(ShowsSoon("DL1ABC")) << Dump();
}

}  // namespace
}  // namespace kelvo

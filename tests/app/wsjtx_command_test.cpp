// The running program listening for WSJT-X on a loopback port: a stand-in
// client sends what WSJT-X sends, and the rig view, row 24, the record
// edit dialog and the DX Spots window are read off the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/kelvo_app.h"
#include "logbook/logbook_file.h"
#include "platform/files.h"
#include "setup/band_mode_tables.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wsjtx_client.h"
#include "tui/testing/test_session.h"
#include "wsjtx/wsjtx_contacts.h"

namespace kelvo {
namespace {

// Row 24 of the screen, the one above the status line.
constexpr int kNoticeRow = 23;

class WsjtxCommandTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!s_.Finished()) {
      s_.Press(KeyCode::Esc);
      s_.Press(KeyCode::Esc);
      s_.Press(AltKey('x'));
      s_.Finish();
    }
  }
  void Start() {
    environment_.Set("KELVO_WSJTX", "127.0.0.1:" + std::to_string(port_));
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
    ASSERT_TRUE(test::OpenFirstLogBook(s_, home_.File("LOG1")));
  }
  // The datagrams arrive on the listener's thread; the idle hook takes
  // them. Lets it run until the row shows the text (bounded).
  bool RowSoon(int row, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (s_.Row(row).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      s_.Tick();
    }
    return true;
  }
  // What the client receives while the idle hook runs (bounded).
  std::vector<WsjtxMessage> ReceivedSoon(test::WsjtxClient& client) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<WsjtxMessage> got;
    while (got.empty() && std::chrono::steady_clock::now() < deadline) {
      s_.Tick();
      got = client.Received(5);
    }
    return got;
  }
  std::vector<std::string> CallsInLogbook() {
    LogBookFile log;
    BandTable bands;
    ModeTable modes;
    NameLists names;
    log.SetLogPath(home_.Path(), "LOG1.KLV");
    std::vector<std::string> calls;
    if (!log.OpenLogBookForReading(bands, modes, names)) return calls;
    QsoScanner scan = log.Scan(1);
    while (scan.Next()) calls.push_back(scan.Record().Call);
    return calls;
  }
  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir home_;
  test::ProgramEnvironment environment_{home_.Path()};
  test::TestSession s_;
  std::uint16_t port_ = test::FreeUdpPort();
};

WsjtxStatus Status(std::uint64_t hz) {
  WsjtxStatus s;
  s.dialHz = hz;
  s.mode = "FT8";
  return s;
}

TEST_F(WsjtxCommandTest, TheDialIsTheRigAndAContactIsToldOnRow24) {
  Start();
  EXPECT_EQ(s_.Row(0).substr(50, 30), "ons  Help            12:00:00 ") << "silent: no rig text";
  test::WsjtxClient client(port_);
  client.Send(Status(14'074'000));
  ASSERT_TRUE(RowSoon(0, "14.074 FT8")) << Dump();
  // A new contact typed meanwhile takes the dial's frequency.
  s_.Press(KeyCode::F2);
  EXPECT_EQ(s_.RowBytes(2).substr(67, 7), "14.0740") << Dump();
  s_.Press(KeyCode::Esc);

  client.Send(WsjtxLoggedAdif{test::WsjtxAdif("JA1XYZ", 24, "tnx Taro")});
  ASSERT_TRUE(RowSoon(kNoticeRow, "Logged JA1XYZ")) << Dump();
  EXPECT_EQ(s_.Row(kNoticeRow).substr(0, 47), "Logged JA1XYZ 14.0755 FT8 \u2500 NEW COUNTRY Japan")
      << Dump();
  EXPECT_FALSE(s_.Shows("ERROR")) << Dump();
  // It stays while keys come (for ten seconds).
  s_.Press(KeyCode::Right);
  EXPECT_NE(s_.Row(kNoticeRow).find("Logged JA1XYZ"), std::string::npos) << Dump();
  EXPECT_EQ(CallsInLogbook(), std::vector<std::string>({"JA1XYZ"}));
  // WSJT-X closes: the dial is no longer known.
  client.Send(WsjtxClose{});
  ASSERT_TRUE(RowSoon(0, "Help            12:00")) << Dump();
}

// With KELVO_CLUBLOG_REALTIME=1 a contact logged from WSJT-X is queued for
// Club Log as one saved in the record edit dialog is (here it stays
// queued: no own call to send it under).
TEST_F(WsjtxCommandTest, ALoggedContactIsQueuedForClubLogInRealTime) {
  environment_.Set("KELVO_CLUBLOG_REALTIME", "1");
  environment_.Set("KELVO_CLUBLOG_URL", "http://127.0.0.1:9/");
  Start();
  test::WsjtxClient client(port_);
  client.Send(WsjtxLoggedAdif{test::WsjtxAdif("JA1XYZ", 24)});
  ASSERT_TRUE(RowSoon(kNoticeRow, "Logged JA1XYZ")) << Dump();
  const auto queue = ReadWholeFile(home_.File("LOG1.CLQ"));
  ASSERT_TRUE(queue.has_value());
  EXPECT_EQ(std::string(queue->begin(), queue->end()), "1\n");
}

TEST_F(WsjtxCommandTest, AContactLoggedWhileANewOneIsTypedDoesNotDisturbIt) {
  Start();
  s_.Press(KeyCode::F2);
  s_.Press(AltKey('m'));
  s_.Type("CW\t");
  s_.Press(AltKey('f'));
  s_.Type("14.025\t");
  s_.Press(AltKey('c'));
  s_.Type("W1AW");
  test::WsjtxClient client(port_);
  client.Send(WsjtxLoggedAdif{test::WsjtxAdif("JA1XYZ", 24)});
  ASSERT_TRUE(RowSoon(kNoticeRow, "Logged JA1XYZ")) << Dump();
  EXPECT_EQ(s_.RowBytes(2).substr(11, 4), "W1AW") << Dump();
  EXPECT_NE(s_.Row(4).find("QSO# 2 of 2"), std::string::npos) << Dump();
  s_.Type("\t");
  s_.Press(AltKey('a'));  // saved after the contact from WSJT-X, not over it
  s_.Press(KeyCode::Esc);
  EXPECT_EQ(CallsInLogbook(), std::vector<std::string>({"JA1XYZ", "W1AW"})) << Dump();
}

TEST_F(WsjtxCommandTest, ACqCallerIsListedInTheDxSpotsWindow) {
  Start();
  test::WsjtxClient client(port_);
  client.Send(Status(14'074'000));
  WsjtxDecode d;
  d.message = "CQ DX JA1XYZ PM95";
  d.deltaHz = 1500;
  d.snr = -9;
  d.mode = "~";
  client.Send(d);
  ASSERT_EQ(ReceivedSoon(client).size(), 1u) << "the caller lit up";
  s_.Press(AltKey('l'));
  s_.Press(KeyCode::End);
  s_.Press(KeyCode::Enter);
  ASSERT_TRUE(s_.Shows("DX Spots - All")) << Dump();
  const std::string row = s_.Row(3);
  EXPECT_NE(row.find("14075.5 JA1XYZ      Japan"), std::string::npos) << Dump();
  EXPECT_NE(row.find("NEW COUNTRY WSJT-X"), std::string::npos) << Dump();
}

TEST_F(WsjtxCommandTest, APortInUseIsToldOnRow24) {
  const int held = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port_);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  Start();
  ASSERT_TRUE(RowSoon(kNoticeRow, "is in use by another program")) << Dump();
  EXPECT_FALSE(s_.Shows("ERROR")) << Dump();
  close(held);
}

TEST_F(WsjtxCommandTest, PendingContactsAreOfferedWhenTheLogbookOpensAgain) {
  Start();
  // What a contact the logbook could not take left beside it.
  ASSERT_TRUE(
      AppendPending(PendingPathFor(home_.File("LOG1.KLV")), test::WsjtxAdif("JA1XYZ", 24, "kept")));
  s_.Press(KeyCode::F9);  // the shell (which returns at once) closes and reopens the logbook
  ASSERT_TRUE(s_.Shows("Contacts from WSJT-X")) << Dump();
  s_.Press(KeyCode::Enter);
  ASSERT_TRUE(s_.Shows("Imported: 1")) << Dump();
  s_.Press(KeyCode::Enter);
  EXPECT_FALSE(FileExists(PendingPathFor(home_.File("LOG1.KLV"))));
  EXPECT_EQ(CallsInLogbook(), std::vector<std::string>({"JA1XYZ"}));
}

}  // namespace
}  // namespace kelvo

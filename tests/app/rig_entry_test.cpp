// The running program with a rig: the rig library's daemon with its dummy
// rig on a loopback port, reached as model 2. The rig view and the record
// edit dialog are read off the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/kelvo_app.h"
#include "tests/support/kelvo_on_screen.h"
#include "tests/support/rigctld.h"
#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

class RigEntryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!s_.Finished()) {
      s_.Press(KeyCode::Esc);
      s_.Press(AltKey('x'));
      s_.Finish();
    }
  }

  void StartWithRig(const test::Rigctld& daemon) {
    environment_.Set("KELVO_RIG_MODEL", "2");
    environment_.Set("KELVO_RIG_PORT", daemon.Address());
    Start();
  }
  // From the first start to the main loop with a new logbook.
  void Start() {
    s_.Start([this] { RunKelvo(s_.Screen(), s_.Input(), s_.Clock()); });
    ASSERT_TRUE(test::OpenFirstLogBook(s_, home_.File("LOG1")));
  }

  // The rig is polled on a thread of its own; the idle hook shows what it
  // found. Lets the hook run until the row shows the text (bounded).
  bool RowSoon(int row, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (s_.Row(row).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      s_.Tick();
    }
    return true;
  }

  // The dialog's fields on the screen (the dialog stands one row below the
  // menu bar).
  std::string Freq() { return s_.RowBytes(2).substr(67, 7); }
  std::string Mode() { return s_.RowBytes(2).substr(39, 4); }
  std::string HisRst() { return s_.RowBytes(5).substr(11, 3); }
  std::string Call() { return s_.RowBytes(2).substr(11, 13); }

  std::string Dump() { return test::OnMemoryScreen(s_).Text(); }

  test::TempDir home_;
  test::ProgramEnvironment environment_{home_.Path()};
  test::TestSession s_;
};

TEST_F(RigEntryTest, ANewContactTakesTheRigAndFollowsItUntilTyped) {
  test::Rigctld daemon;
  daemon.Control({"F", "14205000", "M", "USB", "2400"});
  StartWithRig(daemon);
  ASSERT_TRUE(RowSoon(0, "14.205 USB")) << Dump();
  EXPECT_EQ(s_.Row(0).substr(50, 30), "ons  Help 14.205 USB 12:00:00 ") << Dump();

  s_.Press(KeyCode::F2);
  EXPECT_EQ(Freq(), "14.2050") << Dump();
  EXPECT_EQ(Mode(), "SSB ");
  EXPECT_EQ(HisRst(), "59 ");

  // Turning the dial: the fields follow, and the reports with the mode.
  daemon.Control({"F", "7074000", "M", "PKTUSB", "3000"});
  ASSERT_TRUE(RowSoon(0, "7.0740 PKT")) << Dump();
  EXPECT_EQ(Freq(), "7.07400") << Dump();
  EXPECT_EQ(Mode(), "PCK ");
  EXPECT_EQ(HisRst(), "599");

  // A typed frequency stays; the mode, not typed into, still follows.
  s_.Press(AltKey('c'));
  s_.Type("W1AW\t");
  s_.Press(AltKey('f'));
  s_.Type("14.250\t");
  daemon.Control({"F", "21074000", "M", "CW", "500"});
  ASSERT_TRUE(RowSoon(0, "21.074 CW")) << Dump();
  EXPECT_EQ(Freq(), "14.250 ") << Dump();
  EXPECT_EQ(Mode(), "CW  ");

  // Saved as typed; the next contact takes the rig again.
  s_.Press(AltKey('a'));
  EXPECT_EQ(Call(), std::string(13, ' ')) << Dump();
  EXPECT_EQ(Freq(), "21.0740");
  EXPECT_EQ(Mode(), "CW  ");

  // The saved contact, and the rig never changes an existing one.
  s_.Press(KeyCode::Down);
  EXPECT_EQ(Call().substr(0, 4), "W1AW") << Dump();
  EXPECT_EQ(Freq(), "14.250 ");
  daemon.Control({"F", "3573000", "M", "LSB", "2400"});
  ASSERT_TRUE(RowSoon(0, "3.5730 LSB")) << Dump();
  EXPECT_EQ(Freq(), "14.250 ") << Dump();
  EXPECT_EQ(Mode(), "CW  ");
}

TEST_F(RigEntryTest, ARigThatStopsShowsNoRigWhileKeysGoOn) {
  auto daemon = std::make_unique<test::Rigctld>();
  const int port = daemon->Port();
  StartWithRig(*daemon);
  ASSERT_TRUE(RowSoon(0, "145.00 FM")) << Dump();  // the dummy rig's own
  s_.Press(KeyCode::F2);
  EXPECT_EQ(Freq(), "145.000") << Dump();

  daemon.reset();
  ASSERT_TRUE(RowSoon(0, "No Rig")) << Dump();
  EXPECT_EQ(s_.Row(0).substr(50, 30), "ons  Help     No Rig 12:00:00 ");
  s_.Type("K1ABC");
  EXPECT_EQ(Call().substr(0, 5), "K1ABC") << Dump();
  EXPECT_EQ(Freq(), "145.000");

  // Back again: found at the next try, and followed.
  test::Rigctld again(port);
  again.Control({"F", "144300000", "M", "USB", "2400"});
  ASSERT_TRUE(RowSoon(0, "144.30 USB")) << Dump();
  EXPECT_EQ(Freq(), "144.300") << Dump();
  EXPECT_EQ(Mode(), "SSB ");
  EXPECT_EQ(Call().substr(0, 5), "K1ABC");
}

TEST_F(RigEntryTest, WithoutARigModelThereIsNoRig) {
  test::Rigctld daemon;
  environment_.Set("KELVO_RIG_PORT", daemon.Address());
  Start();
  s_.Press(KeyCode::F2);
  s_.Tick();
  EXPECT_EQ(s_.Row(0).find("No Rig"), std::string::npos) << Dump();
  EXPECT_EQ(s_.Row(0).find("145.00"), std::string::npos);
  EXPECT_EQ(Freq(), "       ") << Dump();
}

// A model that cannot be used is told once after the desktop is up, and the
// program runs without a rig; a model whose rig does not answer is no
// reason for a warning (it shows "No Rig" and is tried again).
TEST(RigModelTest, AModelThatCannotBeUsedIsToldOnceAndThereIsNoRig) {
  struct Case {
    const char* model;
    const char* reason;  // nullptr: a usable model, nothing told
  };
  const Case cases[] = {{"abc", "Is Not a Rig Model Number."},
                        {"99999", "Is No Rig Model the Rig Library Knows."},
                        {"2", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    test::TempDir home;  // each a first start
    test::ProgramEnvironment environment(home.Path());
    environment.Set("KELVO_RIG_MODEL", c.model);
    environment.Set("KELVO_RIG_PORT", "127.0.0.1:1");  // nothing answers there
    test::TestSession s;
    s.Start([&s] { RunKelvo(s.Screen(), s.Input(), s.Clock()); });
    ASSERT_TRUE(s.Shows(test::kMissingConfiguration)) << test::OnMemoryScreen(s).Text();
    s.Press(KeyCode::Enter);
    if (c.reason) {
      ASSERT_TRUE(s.Shows("Warning")) << test::OnMemoryScreen(s).Text();
      EXPECT_TRUE(s.Shows("KELVO_RIG_MODEL=" + std::string(c.model)))
          << test::OnMemoryScreen(s).Text();
      EXPECT_TRUE(s.Shows(c.reason)) << test::OnMemoryScreen(s).Text();
      EXPECT_TRUE(s.Shows("Kelvo Runs Without a Rig.")) << test::OnMemoryScreen(s).Text();
      s.Press(KeyCode::Enter);
    }
    ASSERT_TRUE(test::OpenLogBookAtStart(s, home.File("LOG1")));
    // A rig, answering or not, is shown from the start: "No Rig" until it
    // answers. Without one the row shows nothing, and nothing is told again.
    s.Tick();
    EXPECT_EQ(s.Row(0).find("No Rig") != std::string::npos, c.reason == nullptr)
        << test::OnMemoryScreen(s).Text();
    EXPECT_FALSE(s.Shows("Warning")) << test::OnMemoryScreen(s).Text();
    s.Press(AltKey('x'));
    s.Finish();
  }
}

}  // namespace
}  // namespace kelvo

// The poller and the rig library's link against the library's own daemon
// with its dummy rig on a loopback port.
#include "rig/rig_poller.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/rigctld.h"
#include "tests/support/thread_masks.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;

constexpr int kNetworkModel = 2;
const RigPollTiming kQuick{20ms, 20ms, 160ms};

RigConfig AtDaemon(const std::string& address) { return {kNetworkModel, address, 0}; }

// Waits (bounded) until the poller's status is the expected one.
bool Becomes(const RigFeed& feed, const RigStatus& expected) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (feed.Latest() != expected) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

std::string Show(const RigStatus& s) {
  return (s.answering ? "answering " : "silent ") + std::to_string(s.reading.frequencyHz) + " " +
         s.reading.mode;
}

TEST(RigPoller, ReadsTheRigAndFollowsItsChanges) {
  test::Rigctld daemon;
  daemon.Control({"F", "14205000", "M", "USB", "2400"});
  RigPoller poller(MakeHamlibLink(AtDaemon(daemon.Address())), kQuick);
  EXPECT_TRUE(Becomes(poller, {true, {14'205'000, "USB"}})) << Show(poller.Latest());
  daemon.Control({"F", "7074000", "M", "PKTUSB", "3000"});
  EXPECT_TRUE(Becomes(poller, {true, {7'074'000, "PKTUSB"}})) << Show(poller.Latest());
}

TEST(RigPoller, TunesTheRigToAFrequencyAndMode) {
  test::Rigctld daemon;
  RigPoller poller(MakeHamlibLink(AtDaemon(daemon.Address())), kQuick);
  poller.Tune({21'074'000, "CW"});
  ASSERT_TRUE(Becomes(poller, {true, {21'074'000, "CW"}})) << Show(poller.Latest());
  EXPECT_EQ(daemon.Control({"f", "m"}).substr(0, 12), "21074000\nCW\n");
  // An empty mode keeps the rig's.
  poller.Tune({28'074'000, ""});
  EXPECT_TRUE(Becomes(poller, {true, {28'074'000, "CW"}})) << Show(poller.Latest());
  EXPECT_EQ(daemon.Control({"f"}), "28074000\n");
}

TEST(RigPoller, ARigThatStopsAnsweringIsTriedAgainUntilItIsBack) {
  test::Rigctld daemon;
  daemon.Control({"F", "3573000", "M", "LSB", "2400"});
  RigPoller poller(MakeHamlibLink(AtDaemon(daemon.Address())), kQuick);
  ASSERT_TRUE(Becomes(poller, {true, {3'573'000, "LSB"}})) << Show(poller.Latest());
  const int port = daemon.Port();
  daemon.Stop();
  EXPECT_TRUE(Becomes(poller, {false, {}})) << Show(poller.Latest());
  // Let a few tries fail, so the pause has grown, then bring it back.
  std::this_thread::sleep_for(300ms);
  test::Rigctld again(port);
  again.Control({"F", "10136000", "M", "PKTUSB", "3000"});
  EXPECT_TRUE(Becomes(poller, {true, {10'136'000, "PKTUSB"}})) << Show(poller.Latest());
}

TEST(RigPoller, AFailedTuneIsCountedWithTheReasonAndSoIsALostRig) {
  test::Rigctld daemon;
  RigPoller poller(MakeHamlibLink(AtDaemon(daemon.Address())), kQuick);
  ASSERT_TRUE(Becomes(poller, {true, {145'000'000, "FM"}})) << Show(poller.Latest());
  EXPECT_EQ(poller.Trouble(), RigTrouble{});
  poller.Tune({14'074'000, "NOSUCHMODE"});
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (poller.Trouble().tunesFailed == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(poller.Trouble().tunesFailed, 1u);
  EXPECT_EQ(poller.Trouble().tuneError, "the rig library has no mode NOSUCHMODE");
  daemon.Stop();
  ASSERT_TRUE(Becomes(poller, {false, {}}));
  const std::string error = poller.Trouble().error;  // the library's own words
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  poller.Tune({7'074'000, "USB"});  // dropped by a rig that does not answer: told
  const auto later = std::chrono::steady_clock::now() + 5s;
  while (poller.Trouble().tunesFailed < 2 && std::chrono::steady_clock::now() < later)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(poller.Trouble().tunesFailed, 2u);
}

// The daemon's link, but every second reading fails: the rig drops right
// after each answer, and the poller connects again.
class DroppingLink : public RigLink {
 public:
  explicit DroppingLink(const RigConfig& config) : link_(MakeHamlibLink(config)) {}
  bool Open() override { return link_->Open(); }
  void Close() override { link_->Close(); }
  std::optional<RigReading> Read() override {
    if (++reads_ % 2 == 0) return std::nullopt;
    return link_->Read();
  }
  bool Tune(const RigReading& target) override { return link_->Tune(target); }

 private:
  std::unique_ptr<RigLink> link_;
  int reads_ = 0;
};

TEST(RigPoller, ARigThatKeepsDroppingIsConnectedAtMostOncePerLongestPause) {
  test::Rigctld daemon;
  const RigPollTiming timing{5ms, 5ms, 40ms};
  RigPoller poller(std::make_unique<DroppingLink>(AtDaemon(daemon.Address())), timing);
  std::this_thread::sleep_for(600ms);
  // Pauses of 5, 10, 20 ms, then 40 ms each: about 18 in 600 ms (a pause
  // reset after every answer would connect again every 5 ms or so).
  EXPECT_LE(poller.Opens(), 20u);
  EXPECT_GE(poller.Opens(), 5u);
}

TEST(RigPoller, TheWorkerLeavesTheProgramsSignalsToTheMainThread) {
  test::SilentRig silent;
  const auto before = test::OtherThreadsBlocked();
  RigPoller poller(MakeHamlibLink(AtDaemon(silent.Address())), kQuick);
  const std::vector<unsigned long long> masks = test::NewThreadsBlocked(before);
  ASSERT_EQ(masks.size(), 1u);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGWINCH})
    EXPECT_TRUE(test::Blocks(masks[0], sig)) << "signal " << sig;
}

TEST(RigPoller, ARigThatNeverAnswersNeitherShowsNorHoldsUpLeaving) {
  test::SilentRig silent;
  const auto start = std::chrono::steady_clock::now();
  {
    RigPoller poller(MakeHamlibLink(AtDaemon(silent.Address())), kQuick);
    poller.Tune({14'205'000, "USB"});
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(poller.Latest().answering);
  }
  // The link waits 2 s for a daemon that never answers; leaving does not.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

}  // namespace
}  // namespace kelvo

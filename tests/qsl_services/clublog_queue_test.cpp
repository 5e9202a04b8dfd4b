// Club Log in real time: contacts queued on disk, sent by the background
// sender, kept queued when they cannot be sent, and never waited for.
#include "qsl_services/clublog_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/qsl_services/lotw_fixture.h"
#include "tests/qsl_services/service_stand_in.h"

namespace kelvo {
namespace {

using namespace test;

struct ClubLogQueueTest : ::testing::Test {
  void SetUp() override {
    home.Write(".netrc", "machine clublog.org login me@example.org password app-pass\n");
    chmod(home.File(".netrc").c_str(), 0600);
    ASSERT_TRUE(open.Open(dir.Path()));
    open.SaveNew(countries, Contact("DA1AA", "CW", "14.025", "010227", "1000"));
    open.SaveNew(countries, Contact("DA1BB", "SSB", "14.200", "010227", "1010"));
    open.SaveNew(countries, Contact("QA5QQ", "CW", "7.025", "010327", "0900"));
  }
  void TearDown() override { open.Close(); }

  std::unique_ptr<ClubLogQueue> Queue() {
    ClubLogQueue::Setup setup;
    setup.logPath = open.log.LogPath();
    setup.bands = open.bands;
    setup.countries = countries;
    setup.ownCall = "QH6ME";
    setup.options = {server.Url(), "KEY123", "QH6ME", {}};
    return std::make_unique<ClubLogQueue>(std::move(setup));
  }
  std::string Mark(std::int32_t n) { return KeptFieldMarks(open.log).Field(n, kClubLogStatus); }

  TempDir dir, home;
  ScopedEnv homeEnv{"HOME", home.Path()};
  CountryList countries = SmallCountryList();
  OpenLog open;
  StandInService server{StandInService::Kind::ClubLog};
};

TEST_F(ClubLogQueueTest, QueuedContactsAreSentAndLeaveTheQueue) {
  auto queue = Queue();
  ASSERT_TRUE(queue->Enqueue(1));
  ASSERT_TRUE(queue->Enqueue(3));
  ASSERT_TRUE(queue->WaitUntilEmpty(std::chrono::seconds(10))) << queue->LastProblem();
  EXPECT_EQ(Mark(1), "Y");
  EXPECT_EQ(Mark(2), "");
  EXPECT_EQ(Mark(3), "Y");
  EXPECT_NE(server.Requests().find("POST QA5QQ 200"), std::string::npos);
  EXPECT_FALSE(FileExists(ClubLogQueue::PathFor(open.log.LogPath())));
}

TEST_F(ClubLogQueueTest, WhatCannotBeSentStaysQueuedForTheNextRun) {
  server.Replies("DA1AA 500 Internal error\nDA1BB 400 Invalid callsign\n");
  {
    auto queue = Queue();
    ASSERT_TRUE(queue->Enqueue(1));
    ASSERT_TRUE(queue->Enqueue(2));
    for (int i = 0; i < 500 && queue->Queued() != std::vector<std::int32_t>{1}; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The rejected contact was answered and leaves; the one of the server
    // error stays, on disk.
    EXPECT_EQ(queue->Queued(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Mark(1), "");
  }
  EXPECT_EQ(ReadText(ClubLogQueue::PathFor(open.log.LogPath())), "1\n");
  // No login: nothing goes, the queue stays.
  home.Write(".netrc", "machine example.org login a password b\n");
  server.Replies("");
  {
    auto queue = Queue();
    for (int i = 0; i < 500 && queue->LastProblem().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(queue->LastProblem().find("no entry \"machine clublog.org\""), std::string::npos)
        << queue->LastProblem();
    EXPECT_EQ(queue->Queued(), (std::vector<std::int32_t>{1}));
  }
  home.Write(".netrc", "machine clublog.org login me@example.org password app-pass\n");
  auto queue = Queue();  // the next start sends what was left
  ASSERT_TRUE(queue->WaitUntilEmpty(std::chrono::seconds(10))) << queue->LastProblem();
  EXPECT_EQ(Mark(1), "Y");
}

TEST_F(ClubLogQueueTest, NothingWaitsOnTheNetwork) {
  server.Replies("DA1AA SLOW\n");
  auto queue = Queue();
  ASSERT_TRUE(queue->Enqueue(1));
  for (int i = 0; i < 500 && server.Requests().find("POST DA1AA") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(server.Requests().find("POST DA1AA"), std::string::npos);
  // The server holds the first contact; the next is queued meanwhile.
  ASSERT_TRUE(queue->Enqueue(2));
  EXPECT_EQ(queue->Queued(), (std::vector<std::int32_t>{1, 2}));
  // Closing gives up the transfer under way, which stays queued.
  const auto start = std::chrono::steady_clock::now();
  queue.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_EQ(ReadText(ClubLogQueue::PathFor(open.log.LogPath())), "1\n2\n");
}

}  // namespace
}  // namespace kelvo

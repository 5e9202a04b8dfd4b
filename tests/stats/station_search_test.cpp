/*
 * Checks the search that lists logbook contacts by the start of their call, 24 slots at a time.
 * Each test stores contacts in a real logbook file, syncs it, and calls Next with slots it has
 * emptied first. The search object remembers its place between calls, and ContactsRemain tells
 * whether another call has anything left to examine.
 */
#include "stats/station_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kelvo::stats {
namespace {

// A logbook in a temporary directory, filled with the given calls.
class StationLog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultBands(bands_);
    SetDefaultModes(modes_);
    log_.SetLogPath(dir_, "TEST.KLV");
    ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
  }
  void TearDown() override { log_.CloseLogBook(); }

  // The store is deferred, so each test calls Sync after its contacts and before it searches.
  void Store(const std::string& call, const std::string& freq = "14.200", bool qsl = false) {
    EntryForm f;
    f.call = call;
    f.mode = std::string("SSB");
    f.freq = freq;
    f.time = std::string("1234");
    f.date = std::string("070494");
    f.qslSent = std::string("N");
    f.qslReceived = std::string(qsl ? "Y" : "N");
    ASSERT_TRUE(log_.StoreQso(f, log_.NextRecordNo(), SyncMode::Deferred));
  }
  void Sync() { ASSERT_TRUE(log_.SyncLogBook()); }

  // Returns one number per slot, with -1 for those left empty, so a comparison also covers the
  // unused slots.
  static std::vector<std::int32_t> Numbers(const StationSlots& slots) {
    std::vector<std::int32_t> n;
    for (const StationSlot& s : slots) n.push_back(s.recordNo);
    return n;
  }

  // Must stay declared before dir_, which is initialised from it. TearDown closes the logbook
  // before this member is destroyed.
  test::TempDir temp_;
  const std::string dir_ = temp_.Path();
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
  LogBookFile log_;
};

// Contacts 7, 14, 21, 28 and 35 do not match, which leaves 30 matches: 24 for the first call and 6
// for the second.
TEST_F(StationLog, ThirtyMatchesComeAsTwentyFourThenSix) {
  // Contacts 1..35: every seventh a call that does not match.
  std::vector<std::int32_t> matching;
  for (int n = 1; n <= 35; ++n) {
    if (n % 7 == 0) {
      Store("K" + std::to_string(n));
    } else {
      Store("DL" + std::to_string(n));
      matching.push_back(n);
    }
  }
  Sync();
  ASSERT_EQ(matching.size(), 30u);
  StationSearch search("DL");
  StationSlots slots;
  EmptyStationSlots(slots);
  ASSERT_EQ(search.Next(log_, slots), 24);
  EXPECT_EQ(Numbers(slots), std::vector<std::int32_t>(matching.begin(), matching.begin() + 24));
  ASSERT_TRUE(search.ContactsRemain(log_));

  EmptyStationSlots(slots);
  ASSERT_EQ(search.Next(log_, slots), 6);
  std::vector<std::int32_t> expected(matching.begin() + 24, matching.end());
  expected.resize(24, -1);
  EXPECT_EQ(Numbers(slots), expected);
  EXPECT_EQ(slots[6].call, "");
  EXPECT_FALSE(search.ContactsRemain(log_));
}

// ContactsRemain speaks of contacts not yet examined, not of matches. It is true with contact 25
// still unread, yet for K1ABC the next call finds 0.
TEST_F(StationLog, TheLastContactIsStillExaminedAfterTheTwentyFourthMatch) {
  struct Case {
    const char* last;
    int foundAfter;
  } cases[] = {{"W1AW", 1}, {"K1ABC", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    // Each case gets its own file, so record numbers start again at 1 and the last contact is
    // number 25.
    log_.CloseLogBook();
    log_.SetLogPath(dir_, std::string(c.last) + ".KLV");
    ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
    for (int n = 1; n <= 24; ++n) Store("W" + std::to_string(n));
    Store(c.last);
    Sync();
    StationSearch search("W");
    StationSlots slots;
    EmptyStationSlots(slots);
    ASSERT_EQ(search.Next(log_, slots), 24);
    EXPECT_EQ(slots[23].recordNo, 24);
    ASSERT_TRUE(search.ContactsRemain(log_));
    EmptyStationSlots(slots);
    EXPECT_EQ(search.Next(log_, slots), c.foundAfter);
    if (c.foundAfter) {
      EXPECT_EQ(slots[0].recordNo, 25);
    }
    EXPECT_FALSE(search.ContactsRemain(log_));
  }
}

// The twelve-character call is cut to ten. DK1A shares only the first letter with the search text,
// so the third slot stays empty.
TEST_F(StationLog, SlotHoldsTenCharactersOfTheCallTheFrequencyAndTheMark) {
  Store("DL1ABCDEFGHI", "7.025", true);
  Store("DL2X", "3.510", false);
  Store("DK1A");
  Sync();
  StationSearch search("DL");
  StationSlots slots;
  EmptyStationSlots(slots);
  ASSERT_EQ(search.Next(log_, slots), 2);
  EXPECT_EQ(slots[0].call, "DL1ABCDEFG");
  EXPECT_EQ(slots[0].freq, "7.025");
  EXPECT_EQ(slots[0].confirmed, 'Y');
  EXPECT_EQ(slots[1].call, "DL2X");
  EXPECT_EQ(slots[1].confirmed, ' ');
  EXPECT_EQ(slots[2].recordNo, -1);
}

}  // namespace
}  // namespace kelvo::stats

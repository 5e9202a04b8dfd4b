/*
 * Exercises the search of a logbook for the next contact whose call begins with a text or whose
 * date matches, against a real logbook file filled by the fixture. A scan returns the matching
 * contact, if there is one, and the number to resume from, which is one past the match. The later
 * tests vary the plan, meaning threads and contacts per part, and hold the results against those
 * of a single sequential read.
 */
#include "browse/search_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "logbook/header_records.h"
#include "tests/browse/browse_fixture.h"

namespace kelvo {
namespace {

// The text must match from the first character, so "K1" does not find DL1ABC. Empty text matches,
// and a trailing space counts as a character: "K1ABC " is longer than the stored K1ABC and fails.
TEST(CallMatchTest, PrefixOfTheStoredCall) {
  struct Case {
    const char* stored;
    const char* text;
    bool match;
  } cases[] = {
      {"K1ABC", "K1", true},  {"K1ABC", "K1ABC", true}, {"K1ABC", "", true},
      {"K1A", "K1AB", false}, {"DL1ABC", "K1", false},  {"K1ABC", "K1ABC ", false},
  };
  for (const auto& c : cases) {
    QsoRecord rec;
    rec.Call = c.stored;
    EXPECT_EQ(CallBeginsWith(EncodeQsoRecord(rec), c.text), c.match) << c.stored << " / " << c.text;
  }
}

class ScanTest : public test::BrowseLogFixture {};

TEST_F(ScanTest, CallScanResumesBehindEachMatchAndEndsAtNextRecordNo) {
  Fill(20, [](int n) {
    EntryForm f = test::NumberedContact(n);
    if (n == 5 || n == 9) f.call = "W1AW";
    if (n == 20) f.call = "W1AWX";
    return f;
  });
  // The start itself is searched: from 5 gives match 5, next 6. From 10 the scan reaches W1AWX at
  // contact 20, a prefix match. 21 is the next free number, so nothing is left and next stays 21.
  struct Case {
    std::int32_t from;
    std::optional<std::int32_t> match;
    std::int32_t next;
  } cases[] = {{1, 5, 6}, {6, 9, 10}, {10, 20, 21}, {21, std::nullopt, 21}, {5, 5, 6}};
  for (const auto& c : cases) {
    ScanResult r = ScanForCall(log_, "W1AW", c.from);
    EXPECT_EQ(r.match, c.match) << "from " << c.from;
    EXPECT_EQ(r.next, c.next) << "from " << c.from;
  }
  EXPECT_EQ(ScanForCall(log_, "W1AWXY", 1).match, std::nullopt);
}

TEST_F(ScanTest, DateScanComparesTheThreeStoredBytes) {
  Fill(6, [](int n) {
    EntryForm f = test::NumberedContact(n);
    if (n == 4) f.date = "070495";  // another year
    if (n == 6) f.date = "123199";
    return f;
  });
  EXPECT_EQ(ScanForDate(log_, 12, 31, 99, 1).match, 6);
  EXPECT_EQ(ScanForDate(log_, 7, 4, 95, 1).match, 4);
  // Contact 4 differs only in its year, so a scan for 07/04/94 starting there passes over it and
  // stops at 5.
  ScanResult r = ScanForDate(log_, 7, 4, 94, 4);
  EXPECT_EQ(r.match, 5);
  EXPECT_EQ(ScanForDate(log_, 7, 4, 94, 6).match, std::nullopt);
}

// A scan in parts on several threads gives what one read from start to
// end gives: the first match from any start, also where later parts match
// too or a part's read comes back short.
TEST_F(ScanTest, ScanInPartsFindsWhatAScanFromStartToEndFinds) {
  constexpr int kContacts = 100;
  Fill(kContacts, [](int n) {
    EntryForm f = test::NumberedContact(n);
    // The neighbours 40 and 41 can fall into different parts; the lower one must win, whichever
    // part finishes first.
    if (n == 3 || n == 40 || n == 41 || n == 97) f.call = "W1AW";
    if (n == 60) f.date = "123199";
    return f;
  });
  const ScanPlan oneRead{1, 0};
  auto same = [&](const char* what) {
    // The starts run up to 101, one past the last contact, where there is nothing to scan.
    for (const ScanPlan& plan : {ScanPlan{3, 7}, ScanPlan{4, 1}, ScanPlan{2, 30}})
      for (std::int32_t from = 1; from <= kContacts + 1; ++from) {
        const std::string where = std::string(what) + " from " + std::to_string(from) + ", " +
                                  std::to_string(plan.threads) + " threads, parts of " +
                                  std::to_string(plan.contactsPerPart);
        // "K9" matches contact 9 and then 90 to 99 except 97, which holds W1AW; "NONE" runs
        // through to the end.
        for (const char* call : {"W1AW", "K9", "NONE"}) {
          const ScanResult one = ScanForCall(log_, call, from, oneRead);
          const ScanResult parts = ScanForCall(log_, call, from, plan);
          EXPECT_EQ(parts.match, one.match) << where << ", call " << call;
          EXPECT_EQ(parts.next, one.next) << where << ", call " << call;
        }
        const ScanResult one = ScanForDate(log_, 12, 31, 99, from, oneRead);
        const ScanResult parts = ScanForDate(log_, 12, 31, 99, from, plan);
        EXPECT_EQ(parts.match, one.match) << where << ", date";
        EXPECT_EQ(parts.next, one.next) << where << ", date";
      }
  };
  same("whole");
  // Contact 97 lies 55 past the start, more than the 21 contacts that three threads cover with one
  // part of 7 each.
  EXPECT_EQ(ScanForCall(log_, "W1AW", 42, ScanPlan{3, 7}).match, 97);
  // The logbook cut short behind the program after contact 50: the match
  // at 97 is never reached, the one at 40 still is.
  std::filesystem::resize_file(log_.LogPath(),
                               (50 + kHeaderRecords - 1) * kQsoRecordSize + kQsoRecordSize / 2);
  // The extra half record makes the file end inside a record, so a read there returns only a
  // fraction of a contact.
  same("cut short");
  EXPECT_EQ(ScanForCall(log_, "W1AW", 42, ScanPlan{3, 7}).match, std::nullopt);
  // Starts at 4 because contact 3 matches too.
  EXPECT_EQ(ScanForCall(log_, "W1AW", 4, ScanPlan{3, 7}).match, 40);
}

TEST_F(ScanTest, EmptyLogbookEndsAtOnce) {
  ScanResult r = ScanForDate(log_, 7, 4, 94, 1);
  EXPECT_EQ(r.match, std::nullopt);
  EXPECT_EQ(r.next, 1);
}

}  // namespace
}  // namespace kelvo

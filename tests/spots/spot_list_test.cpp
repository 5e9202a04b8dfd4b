/*
 * Checks a bounded list of received spots: what it keeps when full, how its generation counter
 * moves, and that one thread can fill it while another reads copies. Lines go in through AddLine
 * with a receive time and come out of Newest with the latest first. The short text for a spot's
 * age is checked as well.
 */
#include "spots/spot_list.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace kelvo {
namespace {

// Builds a valid line whose call varies with n: 14 gives JA4AB. Calls repeat after 260 values.
std::string Spot(int n) {
  return "DX de K1TTT:  14025.0  JA" + std::to_string(n % 10) + "A" +
         std::string(1, static_cast<char>('A' + n / 10 % 26)) + "  CW  1200Z";
}

// The refused prompt line must not move the generation, which ends at 5 for the five spots. With
// room for three, the spots received at 10 and 11 are dropped.
TEST(SpotListTest, KeepsTheNewestSpotsUpToItsCapacity) {
  SpotList list(3);
  EXPECT_FALSE(list.AddLine("W1AW de K1TTT >", 1));
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(list.AddLine(Spot(n), 10 + n));
  std::vector<ReceivedSpot> got = list.Newest();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].line.call, "JA4AA");
  EXPECT_EQ(got[0].receivedAt, 14);
  EXPECT_EQ(got[2].line.call, "JA2AA");
  EXPECT_EQ(list.Generation(), 5u);
}

TEST(SpotListTest, AReaderThreadFillsWhileAnotherReads) {
  SpotList list;
  std::thread reader([&] {
    for (int n = 0; n < 2000; ++n) list.AddLine(Spot(n), n);
  });
  // The loop ends only when the generation reaches 2000, so every line from Spot must parse or the
  // test would hang.
  std::size_t most = 0;
  while (list.Generation() < 2000) most = std::max(most, list.Newest().size());
  reader.join();
  EXPECT_LE(most, SpotList::kCapacity);
  std::vector<ReceivedSpot> got = list.Newest();
  ASSERT_EQ(got.size(), SpotList::kCapacity);
  EXPECT_EQ(got.front().receivedAt, 1999);
  EXPECT_EQ(got.back().receivedAt, 1900);
}

// Ages are cut to whole units, so 3599 seconds is 59m, and a negative age reads as 0s.
TEST(SpotListTest, WritesAges) {
  EXPECT_EQ(SpotAgeText(0), "0s");
  EXPECT_EQ(SpotAgeText(59), "59s");
  EXPECT_EQ(SpotAgeText(60), "1m");
  EXPECT_EQ(SpotAgeText(3599), "59m");
  EXPECT_EQ(SpotAgeText(7200), "2h");
  EXPECT_EQ(SpotAgeText(-5), "0s");
}

}  // namespace
}  // namespace kelvo

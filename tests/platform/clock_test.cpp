/*
 * Checks that dates survive the way to a count of seconds and back, and that a clock set by hand
 * keeps pace with the one beneath it.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Clock, SerialSecondsRoundTripAcrossLeapDays) {
  for (DateTime t : {DateTime{2024, 2, 29, 23, 59, 59}, DateTime{1999, 12, 31, 0, 0, 0},
                     DateTime{1970, 1, 1, 0, 0, 0}, DateTime{2100, 3, 1, 12, 30, 5}}) {
    EXPECT_EQ(FromSerialSeconds(ToSerialSeconds(t)), t) << t.year << "-" << t.month << "-" << t.day;
  }
  // 2024 has a February 29, so these dates lie two days apart, not one.
  EXPECT_EQ(ToSerialSeconds({2024, 3, 1, 0, 0, 0}) - ToSerialSeconds({2024, 2, 28, 0, 0, 0}),
            2 * 86400);
}

TEST(Clock, ProgramClockRunsOnFromTheTimeItWasSetTo) {
  ManualClock base({2026, 12, 20, 10, 0, 0});
  ProgramClock clock(base);
  clock.SetTo({2026, 12, 20, 15, 30, 0});
  base.Advance(90);
  EXPECT_EQ(clock.Now(), (DateTime{2026, 12, 20, 15, 31, 30}));
}

}  // namespace
}  // namespace kelvo

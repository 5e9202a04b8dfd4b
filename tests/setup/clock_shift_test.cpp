/*
 * Checks moving a date and time by an offset given as text, and a program clock that runs apart
 * from the computer's. ShiftedDateTime works on plain values; ShiftProgramClock applies the offset
 * to a ProgramClock laid over a ManualClock, so a test can compare both clocks exactly.
 */
#include "setup/clock_shift.h"

#include <gtest/gtest.h>

namespace kelvo {

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup
// and prints readable dates on a failure.
void PrintTo(const DateTime& t, std::ostream* os) {
  *os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
      << t.second;
}

namespace {

struct ShiftCase {
  DateTime now;
  // The sign of the hours holds for the minutes too: 00:10 with "-5" and "30" gives 18:40 the day
  // before, not the 19:40 that adding the minutes would give.
  const char* hours;
  const char* minutes;
  ShiftDirection direction;
  DateTime expected;
};

TEST(ClockShift, EdgeCases) {
  const auto F = ShiftDirection::Forward, B = ShiftDirection::Back;
  const ShiftCase cases[] = {
      // Minus 5 h 30 min moves the clock back; 1 March crosses into 28 February.
      {{2024, 3, 1, 0, 10, 7}, "-5", "30", F, {2024, 2, 28, 18, 40, 7}},
      {{2024, 2, 28, 18, 40, 7}, "-5", "30", B, {2024, 3, 1, 0, 10, 7}},
      // Minute 60 carries into the next day.
      {{2025, 6, 30, 23, 50, 0}, "+0", "10", F, {2025, 7, 1, 0, 0, 0}},
      // Back over New Year.
      {{2026, 1, 1, 0, 10, 0}, "+1", "00", B, {2025, 12, 31, 23, 10, 0}},
      {{2026, 12, 31, 23, 30, 0}, "+1", "00", F, {2027, 1, 1, 0, 30, 0}},
      // February always has 28 days when a day is carried.
      {{2024, 2, 28, 23, 0, 0}, "+2", "00", F, {2024, 3, 1, 1, 0, 0}},
      // A leap day without a carried day stays.
      {{2024, 2, 29, 10, 0, 0}, "+2", "00", F, {2024, 2, 29, 12, 0, 0}},
      // Text that is not a number counts as 0.
      {{2026, 5, 5, 5, 5, 5}, "xx", "", F, {2026, 5, 5, 5, 5, 5}},
  };
  for (const auto& c : cases) {
    DateTime got = ShiftedDateTime(c.now, c.hours, c.minutes, c.direction);
    const DateTime& want = c.expected;
    EXPECT_EQ(got, want) << "offset " << c.hours << ":" << c.minutes << " from "
                         << ::testing::PrintToString(c.now);
  }
}

TEST(ClockShift, BackIsTheInverseOfForward) {
  for (const char* h : {"+4", "-5", "0", "+12", "-11"}) {
    for (const char* m : {"00", "30", "45"}) {
      DateTime t{2026, 7, 15, 13, 20, 9};
      // From 13:20, +12:45 reaches 02:05 on 16 July, while -11:45 reaches 01:35 on the same day,
      // so the way back is tried with and without a change of date.
      DateTime back = ShiftedDateTime(ShiftedDateTime(t, h, m, ShiftDirection::Forward), h, m,
                                      ShiftDirection::Back);
      EXPECT_EQ(back, t) << h << ":" << m;
    }
  }
}

TEST(ClockShift, TheProgramClockMovesButNotTheComputers) {
  ManualClock computer({2026, 12, 20, 10, 15, 30});
  ProgramClock clock(computer);
  ShiftProgramClock(clock, "-5", "30", ShiftDirection::Forward);
  EXPECT_EQ(clock.Now(), (DateTime{2026, 12, 20, 4, 45, 30}));
  EXPECT_EQ(computer.Now(), (DateTime{2026, 12, 20, 10, 15, 30}));
  ShiftProgramClock(clock, "-5", "30", ShiftDirection::Back);
  EXPECT_EQ(clock.Now(), computer.Now());
}

TEST(ClockShift, DatesTheCalendarLacksAreRefused) {
  ManualClock computer({2026, 4, 10, 10, 0, 0});
  ProgramClock clock(computer);
  // April ends at 30 and hours at 23, so both calls leave the program clock as it was.
  SetProgramDate(clock, 2026, 4, 31);
  SetProgramTime(clock, 25, 0, 0);
  EXPECT_EQ(clock.Now(), computer.Now());
}

}  // namespace
}  // namespace kelvo

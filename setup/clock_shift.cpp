/*
 * Moves a date and time by an offset typed as text, carrying from minutes to hours, days, months
 * and years in that order, and sets the program's clock through setters that check their values.
 * Each setter reads the clock afresh and replaces only its own part, so a refused date does not
 * stop the time from being set.
 */
#include "setup/clock_shift.h"

#include "platform/bytes.h"

namespace kelvo {

namespace {

constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The wrap takes month 1 to index 0 and month 12 to index 11.
int MonthLength(int month) { return kMonthLength[(month + 11) % 12]; }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool RealDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  int len = MonthLength(month) + (month == 2 && IsLeap(year) ? 1 : 0);
  return day <= len && year >= 1980 && year <= 2099;
}

}  // namespace

DateTime ShiftedDateTime(const DateTime& now, const std::string& offsetHours,
                         const std::string& offsetMinutes, ShiftDirection direction) {
  long h = NumericValue(offsetHours);
  long m = NumericValue(offsetMinutes);
  // The minutes carry no sign of their own and follow the hours: "-5" and "30" mean -5 h -30 min
  // forward, and +5 h +30 min back.
  if (direction == ShiftDirection::Forward) {
    if (h < 0) m = -m;
  } else if (h < 0) {
    h = -h;
  } else {
    h = -h;
    m = -m;
  }
  DateTime t = now;
  // One carry is enough while the offset minutes stay within 59 either way.
  long minute = t.minute + m;
  if (minute >= 60) {
    minute -= 60;
    ++h;
  } else if (minute < 0) {
    minute += 60;
    --h;
  }
  // Example: 31 December 23:30 shifted by +5 h gives hour 28, so 4 with a day carried; day 32
  // becomes 1, month 13 becomes 1 and the year goes up.
  long hour = t.hour + h;
  int dayCarry = 0;
  if (hour >= 24) {
    hour -= 24;
    dayCarry = 1;
  } else if (hour < 0) {
    hour += 24;
    dayCarry = -1;
  }
  int day = t.day + dayCarry;
  int monthCarry = 0;
  // Only a carried day can leave the month: the 29th of a leap February
  // stays where it is when the shift does not cross midnight.
  if (dayCarry != 0 && day > MonthLength(t.month)) {
    monthCarry = 1;
    day = 1;
  } else if (day == 0) {
    monthCarry = -1;
    // Day 0 is the last day of the month before; for January that is 31 December.
    day = t.month == 1 ? 31 : MonthLength(t.month - 1);
  }
  int month = t.month + monthCarry;
  int year = t.year;
  if (month == 0) {
    month = 12;
    --year;
  } else if (month == 13) {
    month = 1;
    ++year;
  }
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = static_cast<int>(hour);
  t.minute = static_cast<int>(minute);
  return t;
}

void SetProgramDate(ProgramClock& clock, int year, int month, int day) {
  if (!RealDate(year, month, day)) return;
  DateTime t = clock.Now();
  t.year = year;
  t.month = month;
  t.day = day;
  clock.SetTo(t);
}

void SetProgramTime(ProgramClock& clock, int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return;
  DateTime t = clock.Now();
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  clock.SetTo(t);
}

void ShiftProgramClock(ProgramClock& clock, const std::string& offsetHours,
                       const std::string& offsetMinutes, ShiftDirection direction) {
  DateTime now = clock.Now();
  DateTime t = ShiftedDateTime(now, offsetHours, offsetMinutes, direction);
  SetProgramDate(clock, t.year, t.month, t.day);
  SetProgramTime(clock, t.hour, t.minute, now.second);
}

}  // namespace kelvo

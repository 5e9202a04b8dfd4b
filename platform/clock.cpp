/*
 * Converts calendar fields to a count of seconds and back, and builds the clocks on that count.
 * The system clocks fill the fields from the computer's time, while the program's clock adds its
 * adjustment in seconds and converts back, so carries across days, months and years need no code
 * of their own.
 */
#include "platform/clock.h"

#include <ctime>

namespace kelvo {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: 1970-01-01 becomes day 306 of year
  // 1969, and the final subtraction of 719468 brings it to 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::int64_t ToSerialSeconds(const DateTime& t) {
  std::int64_t days =
      DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime FromSerialSeconds(std::int64_t s) {
  // Rounds down for times before 1970 too, so rest stays within 0..86399: -1 gives day -1 and rest
  // 86399, which is 1969-12-31 23:59:59.
  std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  std::int64_t rest = s - days * 86400;
  std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  DateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

DateTime SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

DateTime SystemUtcClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

DateTime ProgramClock::Now() const {
  return FromSerialSeconds(ToSerialSeconds(base_.Now()) + adjust_);
}

void ProgramClock::SetTo(const DateTime& t) {
  // Measured from the base clock, not from Now(), so a second setting replaces the first instead
  // of adding to it.
  adjust_ = ToSerialSeconds(t) - ToSerialSeconds(base_.Now());
}

void SystemUtcOffset(int& hours, int& minutes) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is seconds east of UTC; UTC = local - gmtoff.
  long toUtc = -local.tm_gmtoff;
  // Division and remainder both cut toward zero, so the two parts share a sign: 5:30 east of UTC
  // gives -5 and -30.
  hours = static_cast<int>(toUtc / 3600);
  minutes = static_cast<int>((toUtc % 3600) / 60);
}

}  // namespace kelvo

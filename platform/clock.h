// Time as the program sees it. The program's clock is the computer's local
// time plus an adjustment that only the program holds: "setting the clock"
// changes the adjustment, never the computer's clock.
#pragma once

#include <cstdint>

namespace kelvo {

struct DateTime {
  int year = 1980;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

// Seconds since 1970 of a date and time taken as plain calendar fields (no
// time zone), and back. Used to hold clock adjustments as a difference.
std::int64_t ToSerialSeconds(const DateTime& t);
DateTime FromSerialSeconds(std::int64_t s);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

// The computer's local time.
class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

// A clock that stands still until a test moves it.
class ManualClock : public Clock {
 public:
  explicit ManualClock(DateTime t = {}) : now_(t) {}
  DateTime Now() const override { return now_; }
  void Set(const DateTime& t) { now_ = t; }
  void Advance(int seconds) { now_ = FromSerialSeconds(ToSerialSeconds(now_) + seconds); }

 private:
  DateTime now_;
};

// The computer's time in UTC, whatever its time zone.
class SystemUtcClock : public Clock {
 public:
  DateTime Now() const override;
};

// The program's clock: a base clock plus an adjustment.
class ProgramClock : public Clock {
 public:
  explicit ProgramClock(const Clock& base) : base_(base) {}
  DateTime Now() const override;
  // Makes Now() read `t` at this moment; later it runs on from there.
  void SetTo(const DateTime& t);
  std::int64_t AdjustmentSeconds() const { return adjust_; }

 private:
  const Clock& base_;
  std::int64_t adjust_ = 0;
};

// Hours and minutes to add to the computer's local time to obtain UTC, as
// the computer's time zone says at this moment (minutes carry the sign).
void SystemUtcOffset(int& hours, int& minutes);

}  // namespace kelvo

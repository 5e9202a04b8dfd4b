// The clock shift by the operator's UTC offset: forward when the program
// starts (the program's clock then runs in UTC), back when it ends or before
// a dialog changes the offset or the clock.
#pragma once

#include <string>

#include "platform/clock.h"

namespace kelvo {

enum class ShiftDirection { Forward, Back };

// The date and time that `now` becomes. Months are taken as 31, 28, 31, 30,
// ... days (February always 28), and the second is kept.
DateTime ShiftedDateTime(const DateTime& now, const std::string& offsetHours,
                         const std::string& offsetMinutes, ShiftDirection direction);

// Sets the program's clock to the shifted time. A date or a time that the
// calendar does not have is refused and leaves that part of the clock as it
// was, as a clock service would.
void ShiftProgramClock(ProgramClock& clock, const std::string& offsetHours,
                       const std::string& offsetMinutes, ShiftDirection direction);

// Sets the program's clock: the date when `date` holds a real date, the time
// when `time` holds a real time; the other part runs on unchanged.
void SetProgramDate(ProgramClock& clock, int year, int month, int day);
void SetProgramTime(ProgramClock& clock, int hour, int minute, int second);

}  // namespace kelvo

// The month names of printed dates and the date line of the reports.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace kelvo::print {

inline constexpr std::array<std::string_view, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Month m (1..12); a month outside the table reads as its number, so that a
// damaged date still prints.
std::string MonthName(int month);

// "March 2, 2026": the month name, the day without leading zero or blank,
// a comma, a blank and the four-digit year.
std::string ReportDate(const DateTime& today);

}  // namespace kelvo::print

/*
 * Turns a calendar date into report text; months count from 1, so month 3 picks entry 2 of
 * MonthNames.
 */
#include "print/report_date.h"

namespace kelvo::print {

std::string MonthName(int month) {
  if (month >= 1 && month <= 12)
    return std::string(MonthNames[static_cast<std::size_t>(month - 1)]);
  return std::to_string(month);
}

std::string ReportDate(const DateTime& today) {
  return MonthName(today.month) + " " + std::to_string(today.day) + ", " +
         std::to_string(today.year);
}

}  // namespace kelvo::print

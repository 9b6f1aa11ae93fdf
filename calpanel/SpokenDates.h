// Dates as a screen reader says them: a calendar's days, months and the shown week,
// in the date language. Plain functions of their arguments.
#pragma once

#include <string>

#include <SupportDefs.h>

struct CalendarDate {
  int32 year = 0;
  int32 month = 0; // 1 to 12
  int32 day = 0;   // 1 to the month's length
  bool operator==(const CalendarDate&) const = default;
};

// The valid date `days` days after (before, when negative) a valid date.
CalendarDate DateMovedBy(CalendarDate date, int32 days);
// The same day of the month `months` months on, the last of the month where it is
// shorter.
CalendarDate DateMovedByMonths(CalendarDate date, int32 months);

// "Thursday 31 December 2026", or "2026年12月31日(木)".
std::string SpokenDate(CalendarDate date, bool japanese);
// "December 2026", or "2026年12月".
std::string SpokenMonth(int32 year, int32 month, bool japanese);
// The week from the Sunday on or before the date to the Saturday after it: "Week of
// 27 December 2026 to 2 January 2027", or "2026年12月27日(日)から2027年1月2日(土)までの週".
std::string SpokenWeek(CalendarDate date, bool japanese);

// Japanese national holidays as the holiday law has stood in each year since it took
// effect on 20 July 1948: the fixed days with the years they held, the Monday rules,
// the equinox days, the substitute and citizens' holidays and the one-off days.
// docs/holidays.md lists the law's changes by year.
#pragma once

#include <array>

#include <SupportDefs.h>

enum class HolidayKind : uint8 {
  none,
  national,   // a holiday of the law, or a day a special law made one
  substitute, // the day off for a national holiday that fell on a Sunday
  citizens,   // a working day between two national holidays
};

// Entry d for day d of the month (1 to 31); entry 0 and days past the month's end
// are none.
using MonthHolidays = std::array<HolidayKind, 32>;

// The holidays of a month; month 1 to 12. Days before the law took effect are none.
MonthHolidays JapaneseHolidays(int year, int month);

// The kind of one day; month 1 to 12, day 1 to the month's length.
HolidayKind JapaneseHolidayKind(int year, int month, int day);

// The name of the holiday on a day, in English ("Culture Day", "Substitute Holiday")
// or in Japanese ("文化の日", "振替休日"); null on a day that is no holiday. The name
// is the one the day had in its year (29 April: the Emperor's Birthday until 1988,
// Greenery Day until 2006, Showa Day since). The text lives as long as the program.
const char* JapaneseHolidayName(int year, int month, int day, bool japanese);

/*
 * Does date arithmetic and composes the spoken texts for days, months and weeks. Moves by days go
 * through a chrono day count, which carries over month and year ends, while moves by months work
 * on a plain month index. Weekday numbers start at 0 for Sunday, so they serve both as name index
 * and as distance back to the week's first day.
 */
#include "calpanel/SpokenDates.h"

#include <chrono>

#include "calendar/DateRules.h"
#include "calpanel/DayNames.h"
#include "calpanel/MonthTexts.h"

namespace {

std::chrono::sys_days DaysOf(CalendarDate date)
{
  return std::chrono::year_month_day(std::chrono::year(date.year),
                                     std::chrono::month(static_cast<unsigned>(date.month)),
                                     std::chrono::day(static_cast<unsigned>(date.day)));
}

CalendarDate DateOf(std::chrono::sys_days days)
{
  const std::chrono::year_month_day date(days);
  return CalendarDate{static_cast<int32>(static_cast<int>(date.year())),
                      static_cast<int32>(static_cast<unsigned>(date.month())),
                      static_cast<int32>(static_cast<unsigned>(date.day()))};
}

int32 WeekdayOf(CalendarDate date)
{
  return static_cast<int32>(getDayOfWeek(date.year, date.month, date.day));
}

std::string JapaneseDate(CalendarDate date)
{
  return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
         std::to_string(date.day) + "日(" + DowLabelJ[WeekdayOf(date)] + ")";
}

std::string EnglishDayAndMonth(CalendarDate date)
{
  return std::to_string(date.day) + " " + Monthnames[date.month] + " " + std::to_string(date.year);
}

} // namespace

CalendarDate DateMovedBy(CalendarDate date, int32 days)
{
  return DateOf(DaysOf(date) + std::chrono::days(days));
}

CalendarDate DateMovedByMonths(CalendarDate date, int32 months)
{
  // Counts months with January as 0: December 2026 plus one is 2026 * 12 + 11 + 1 = 24324, which
  // divides into year 2027 with remainder 0, January.
  const int32 index = date.year * 12 + (date.month - 1) + months;
  CalendarDate moved{index / 12, index % 12 + 1, date.day};
  const int32 length = static_cast<int32>(daysInMonth(moved.year, moved.month));
  // 31 January 2026 moved one month on becomes 28 February.
  if (moved.day > length)
    moved.day = length;
  return moved;
}

std::string SpokenDate(CalendarDate date, bool japanese)
{
  // A default CalendarDate has month 0 and gives an empty text; the check also keeps the month
  // name lookup inside its table.
  if (date.month < 1 || date.month > 12)
    return std::string();
  if (japanese)
    return JapaneseDate(date);
  return std::string(Daynames[WeekdayOf(date)]) + " " + EnglishDayAndMonth(date);
}

std::string SpokenMonth(int32 year, int32 month, bool japanese)
{
  if (month < 1 || month > 12)
    return std::string();
  if (japanese)
    return std::to_string(year) + "年" + std::to_string(month) + "月";
  return std::string(Monthnames[month]) + " " + std::to_string(year);
}

std::string SpokenWeek(CalendarDate date, bool japanese)
{
  if (date.month < 1 || date.month > 12)
    return std::string();
  // Thursday 31 December 2026 has weekday 4, so its Sunday is 27 December and the Saturday six
  // days later is 2 January 2027.
  const CalendarDate sunday = DateMovedBy(date, -WeekdayOf(date));
  const CalendarDate saturday = DateMovedBy(sunday, 6);
  if (japanese)
    return JapaneseDate(sunday) + "から" + JapaneseDate(saturday) + "までの週";
  return "Week of " + EnglishDayAndMonth(sunday) + " to " + EnglishDayAndMonth(saturday);
}

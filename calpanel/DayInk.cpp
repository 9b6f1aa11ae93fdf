/*
 * Tests for red before blue, so a marked holiday wins over Saturday's colour.
 */
#include "calpanel/DayInk.h"

DayInk InkOfDay(int weekday, HolidayKind holiday, bool showHolidays)
{
  if (weekday == 0 || (showHolidays && holiday != HolidayKind::none)) {
    return DayInk::red;
  }
  return weekday == 6 ? DayInk::blue : DayInk::black;
}

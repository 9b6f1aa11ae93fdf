#include "calpanel/DayInk.h"

DayInk dayInk(int weekday, HolidayKind holiday, bool showHolidays)
{
  if (weekday == 0 || (showHolidays && holiday != HolidayKind::none)) {
    return DayInk::red;
  }
  return weekday == 6 ? DayInk::blue : DayInk::black;
}

/*
 * Works out weekdays, month lengths and leap years by plain arithmetic on constant tables; months
 * are 1 to 12 in the calls and are shifted by one to index the tables.
 */
#include "calendar/DateRules.h"

const int32 monthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char monthList[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char DowLabel[8][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char DowLabelJ[8][4] = {"日", "月", "火", "水", "木", "金", "土", "日"};

namespace {

const long daysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

} // namespace

bool IsLeapYear(long y)
{
  if (y <= 99) {
    y += 1900;
  }
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

long getDayOfWeek(long y, long m, long d)
{
  long c = y - 1;
  // Numbers the days so that 1 January of year 1, a Monday, is 1. For 1 January 2000 this gives
  // 730120, which leaves 6 modulo 7: Saturday.
  long n = d + 365 * c + c / 4 - c / 100 + c / 400 + daysBeforeMonth[m - 1];
  if (IsLeapYear(y) && m > 2) {
    n++;
  }
  // Years before 1 give a negative count; keep the result a valid weekday index.
  return ((n % 7) + 7) % 7;
}

long daysInMonth(long y, long m)
{
  return (m == 2 && IsLeapYear(y)) ? 29 : monthLengths[m - 1];
}

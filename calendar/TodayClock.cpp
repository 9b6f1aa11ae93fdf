/*
 * Keeps an optional moment that, once set, replaces time(nullptr) in ReadTodayClock; a date is
 * turned into one through mktime, which settles daylight saving itself.
 */
#include "calendar/TodayClock.h"

#include <optional>

namespace {
std::optional<time_t> fixedMoment;
}

void FixTodayClock(time_t moment)
{
  fixedMoment = moment;
}

void FixTodayClock(int year, int month, int day)
{
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  fixedMoment = mktime(&local);
}

void ReleaseTodayClock()
{
  fixedMoment.reset();
}

time_t ReadTodayClock()
{
  return fixedMoment ? *fixedMoment : time(nullptr);
}

/*
 * Holds the current date and today as process-wide state. getToday turns the clock reading into
 * ctime-style text, parses both dates back out of its fixed columns and then fills the week's
 * labels. normalizeYMD carries excess days and months over, but leaves the labels as they were.
 */
#include "calendar/YYMMDD.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calendar/TodayClock.h"

int32 year = 0;
int32 month = 0;
int32 day = 0;
int32 thisYear = 0;
int32 thisMonth = 0;
int32 thisDay = 0;
int32 dayOfWeek = 0;

time_t ltime = 0;
char timebuf[30] = {};
char monthName[4] = {};
char dowName[4] = {};

bool dateJp = false;
bool showHolidays = false;

namespace {

// The text ctime gives, written here so that it never depends on the process
// locale and never runs past timebuf, whatever the year.
void FormatClockText(time_t moment, char* out, size_t size)
{
  struct tm local {};
  if (localtime_r(&moment, &local) == nullptr) {
    // A moment without a local time becomes the epoch's text, so that the parsing in getToday
    // still finds a date.
    std::snprintf(out, size, "Thu Jan  1 00:00:00 1970\n");
    return;
  }
  char text[64];
  int length = std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                             DowLabel[local.tm_wday], monthList[local.tm_mon], local.tm_mday,
                             local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
  size_t kept = std::min(static_cast<size_t>(std::max(length, 0)), size - 1);
  std::memcpy(out, text, kept);
  out[kept] = '\0';
}

int32 ReadNumberAt(const char* text, size_t position)
{
  if (position >= std::strlen(text)) {
    return 0;
  }
  return static_cast<int32>(std::strtol(text + position, nullptr, 10));
}

} // namespace

void normalizeYMD()
{
  // The month has to be in range before daysInMonth uses it as a table index.
  while (month > 12) {
    month -= 12;
    year++;
  }
  while (month < 1) {
    month += 12;
    year--;
  }
  while (day > daysInMonth(year, month)) {
    day -= daysInMonth(year, month);
    if (++month > 12) {
      month = 1;
      year++;
    }
  }
  // Each borrow adds the length of the month stepped back into: seven days before 1 March is day
  // -6, which becomes 22 February, or 23 in a leap year.
  while (day < 1) {
    if (--month < 1) {
      month = 12;
      year--;
    }
    day += daysInMonth(year, month);
  }
}

void getToday()
{
  ltime = ReadTodayClock();
  FormatClockText(ltime, timebuf, sizeof timebuf);

  // Offset 19 is the space before the year, which strtol skips; the day's two characters start at
  // offset 8.
  thisYear = year = ReadNumberAt(timebuf, 19);

  std::memcpy(monthName, timebuf + 4, 3);
  monthName[3] = '\0';
  month = 1;
  while (month <= 12 && std::strcmp(monthName, monthList[month - 1]) != 0) {
    month++;
  }
  thisMonth = month;

  thisDay = day = ReadNumberAt(timebuf, 8);

  std::memcpy(dowName, timebuf, 3);
  dowName[3] = '\0';
  dayOfWeek = 0;
  while (dayOfWeek < 6 && std::strcmp(dowName, DowLabel[dayOfWeek]) != 0) {
    dayOfWeek++;
  }

  getLabels(year, month, day);
}

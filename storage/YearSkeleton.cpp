#include "storage/YearSkeleton.h"

#include "calendar/DateRules.h"
#include "calendar/WeekTexts.h"

int32 YearSkeletonBlocks(int32 year)
{
  // A leap year that begins on a Saturday touches 54 weeks, every other year 53;
  // one block more ends the skeleton in January of the next year.
  return getDayOfWeek(year, 1, 1) == 6 && IsLeapYear(year) ? 55 : 54;
}

std::string YearSkeleton(int32 year, bool japanese)
{
  const int32 blocks = YearSkeletonBlocks(year);
  std::string text;
  text.reserve(static_cast<size_t>(blocks) * 7 * 21);
  long y = year;
  long m = 1;
  long d = 1;
  for (int32 block = 0; block < blocks; block++) {
    const WeekHeaders week = WeekHeadersOf(y, m, d, japanese);
    for (int i = 0; i < 7; i++) {
      text += week.lines[static_cast<size_t>(i)];
      text += '\n';
    }
    // Entry 7 of the week is the next block's Sunday; stepping by seven days
    // from the date asked for lands in the same week.
    d += 7;
    if (d > daysInMonth(y, m)) {
      d -= daysInMonth(y, m);
      if (++m == 13) {
        m = 1;
        y++;
      }
    }
  }
  return text;
}

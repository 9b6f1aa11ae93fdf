#include "calendar/WeekLabels.h"

#include <cstdio>

#include "calendar/YYMMDD.h"

char DateLabel[8][16] = {};
char DateLabelJ[8][21] = {};
char DayLabel[8][8] = {};
char YearLabel[8][6] = {};
char MonthLabel[8][6] = {};

namespace {

// Each label is written into its slot with a bounded formatter: a year of five or
// more digits is cut to the slot, never written past it.
void FillEntry(int i, long y, long m, long d)
{
  std::snprintf(DateLabel[i], sizeof DateLabel[i], "**%s %2d %s**\n", monthList[m - 1],
                static_cast<int>(d), DowLabel[i]);
  std::snprintf(DateLabelJ[i], sizeof DateLabelJ[i], "**%2ld%s%2ld%s(%s)**\n", m, DowLabelJ[1], d,
                DowLabelJ[0], DowLabelJ[i]);
  std::snprintf(DayLabel[i], sizeof DayLabel[i], "%2ld%s", d, dateJp ? DowLabelJ[0] : "");
  std::snprintf(YearLabel[i], sizeof YearLabel[i], "%4ld", y);
  if (dateJp) {
    std::snprintf(MonthLabel[i], sizeof MonthLabel[i], "%2d%3.3s", static_cast<int>(m),
                  DowLabelJ[1]);
  } else {
    std::snprintf(MonthLabel[i], sizeof MonthLabel[i], "%s", monthList[m - 1]);
  }
}

} // namespace

void getLabels(long y, long m, long d)
{
  d -= getDayOfWeek(y, m, d);
  if (d < 1) {
    if (--m == 0) {
      m = 12;
      y--;
    }
    d += daysInMonth(y, m);
  }
  for (int i = 0; i < 8; i++) {
    FillEntry(i, y, m, d);
    if (++d > daysInMonth(y, m)) {
      d = 1;
      if (++m == 13) {
        m = 1;
        y++;
      }
    }
  }
}

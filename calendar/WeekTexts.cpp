/*
 * Builds the eight day entries of a week from its arguments alone. WeekTextsOf steps back to the
 * Sunday on or before the date and walks forward a day at a time, while FillEntry formats each
 * entry; WeekHeadersOf keeps just one language's header lines.
 */
#include "calendar/WeekTexts.h"

#include <cstdio>

#include "calendar/DateRules.h"

namespace {

// Each label is written into its slot with a bounded formatter: a year of five or
// more digits is cut to the slot, never written past it.
void FillEntry(WeekTexts* texts, int i, long y, long m, long d, bool japanese)
{
  std::snprintf(texts->date[i], sizeof texts->date[i], "**%s %2d %s**\n", monthList[m - 1],
                static_cast<int>(d), DowLabel[i]);
  std::snprintf(texts->dateJ[i], sizeof texts->dateJ[i], "**%2ld%s%2ld%s(%s)**\n", m, DowLabelJ[1],
                d, DowLabelJ[0], DowLabelJ[i]);
  std::snprintf(texts->dayOfMonth[i], sizeof texts->dayOfMonth[i], "%2ld%s", d,
                japanese ? DowLabelJ[0] : "");
  std::snprintf(texts->yearOf[i], sizeof texts->yearOf[i], "%4ld", y);
  if (japanese) {
    // The kanji takes three bytes in UTF-8, so with two digits and the NUL it fills the six-byte
    // slot exactly.
    std::snprintf(texts->monthOf[i], sizeof texts->monthOf[i], "%2d%3.3s", static_cast<int>(m),
                  DowLabelJ[1]);
  } else {
    std::snprintf(texts->monthOf[i], sizeof texts->monthOf[i], "%s", monthList[m - 1]);
  }
}

} // namespace

WeekTexts WeekTextsOf(long y, long m, long d, bool japanese)
{
  WeekTexts texts;
  // Goes back six days at most, so borrowing one month is enough. Wednesday 1 March 2000 gives -2,
  // and February's 29 days turn that into 27.
  d -= getDayOfWeek(y, m, d);
  if (d < 1) {
    if (--m == 0) {
      m = 12;
      y--;
    }
    d += daysInMonth(y, m);
  }
  for (int i = 0; i < 8; i++) {
    FillEntry(&texts, i, y, m, d, japanese);
    if (++d > daysInMonth(y, m)) {
      d = 1;
      if (++m == 13) {
        m = 1;
        y++;
      }
    }
  }
  return texts;
}

WeekHeaders WeekHeadersOf(long y, long m, long d, bool japanese)
{
  const WeekTexts texts = WeekTextsOf(y, m, d, japanese);
  WeekHeaders headers;
  headers.japanese = japanese;
  for (size_t j = 0; j < headers.lines.size(); j++)
    headers.lines[j] = japanese ? texts.dateJ[j] : texts.date[j];
  return headers;
}

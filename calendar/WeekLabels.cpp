/*
 * Keeps the current week's texts in process-wide tables. getLabels overwrites them all from one
 * WeekTexts value, and ShownWeekHeaders copies the header lines of the language dateJp selects at
 * that moment into strings. The tables hold empty strings until getLabels has run.
 */
#include "calendar/WeekLabels.h"

#include <cstring>

#include "calendar/YYMMDD.h"

char DateLabel[8][16] = {};
char DateLabelJ[8][21] = {};
char DayLabel[8][8] = {};
char YearLabel[8][6] = {};
char MonthLabel[8][6] = {};

// The copies in getLabels take their length from the destination, so each table must be exactly as
// large as its source array.
static_assert(sizeof DateLabel == sizeof WeekTexts::date &&
              sizeof DateLabelJ == sizeof WeekTexts::dateJ &&
              sizeof DayLabel == sizeof WeekTexts::dayOfMonth &&
              sizeof YearLabel == sizeof WeekTexts::yearOf &&
              sizeof MonthLabel == sizeof WeekTexts::monthOf);

void getLabels(long y, long m, long d)
{
  const WeekTexts texts = WeekTextsOf(y, m, d, dateJp);
  std::memcpy(DateLabel, texts.date, sizeof DateLabel);
  std::memcpy(DateLabelJ, texts.dateJ, sizeof DateLabelJ);
  std::memcpy(DayLabel, texts.dayOfMonth, sizeof DayLabel);
  std::memcpy(YearLabel, texts.yearOf, sizeof YearLabel);
  std::memcpy(MonthLabel, texts.monthOf, sizeof MonthLabel);
}

WeekHeaders ShownWeekHeaders()
{
  WeekHeaders headers;
  headers.japanese = dateJp;
  for (size_t j = 0; j < headers.lines.size(); j++)
    headers.lines[j] = dateJp ? DateLabelJ[j] : DateLabel[j];
  return headers;
}

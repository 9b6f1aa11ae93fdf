// The texts of the current week, as getLabels last produced them: day header lines in
// both languages and the short labels of the panes and the title bar. Entry 0 is the
// Sunday that begins the week, entry 7 the next one. Process-wide tables without a
// lock, like the date globals (calendar/YYMMDD.h).
#pragma once

#include "calendar/WeekTexts.h"

// "**Jan  1 Sat**\n": always 15 bytes.
extern char DateLabel[8][16];
// "** 1月 1日(土)**\n": always 20 bytes of UTF-8.
extern char DateLabelJ[8][21];
extern char DayLabel[8][8];
extern char YearLabel[8][6];
extern char MonthLabel[8][6];

// Fills the five tables for the week of the given valid date, in the date language
// of dateJp.
void getLabels(long year, long month, long day);

// The header lines of the tables, in the date language of dateJp: the week whose
// days the week window shows, as the year's storage takes it.
WeekHeaders ShownWeekHeaders();

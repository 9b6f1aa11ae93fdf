// Calendar arithmetic and the names of months and weekdays: plain functions of their
// arguments, holding no date of their own. The date the diary shows and today are
// the globals of calendar/YYMMDD.h.
#pragma once

#include <SupportDefs.h>

extern const int32 monthLengths[12];
extern const char monthList[12][4];
extern const char DowLabel[8][4];  // Sun .. Sat, Sun
extern const char DowLabelJ[8][4]; // the same as one UTF-8 kanji each

// 0 = Sunday .. 6 = Saturday; month 1 to 12.
long getDayOfWeek(long year, long month, long day);

// 28 to 31; month 1 to 12.
long daysInMonth(long year, long month);

// The leap-year rule shared by the arithmetic: years up to 99 count as 19xx.
bool IsLeapYear(long year);

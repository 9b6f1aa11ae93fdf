// The diary's notion of dates: today as read once at start, the current date whose
// week the week window shows, the date language and holiday flags, calendar
// arithmetic, and the header lines and labels of the current week.
//
// All of it is process-wide state without a lock: the week window's thread writes it,
// windows read it while they are built or drawn.
#pragma once

#include <ctime>

#include <SupportDefs.h>

// The current date; a valid date between messages (normalizeYMD after every step).
extern int32 year;
extern int32 month;
extern int32 day;

// Today, set once by getToday.
extern int32 thisYear;
extern int32 thisMonth;
extern int32 thisDay;
extern int32 dayOfWeek; // 0 = Sunday .. 6 = Saturday

extern time_t ltime;     // the clock reading taken by getToday
extern char timebuf[30]; // its text as ctime gives it: 24 characters, newline, NUL
extern char monthName[4];
extern char dowName[4];

extern bool dateJp;       // dates in the Japanese forms
extern bool showHolidays; // the calendar panel marks national holidays

extern const int32 monthLengths[12];
extern const char monthList[12][4];
extern const char DowLabel[8][4];  // Sun .. Sat, Sun
extern const char DowLabelJ[8][4]; // the same as one UTF-8 kanji each

// Reads the clock into today and the current date, then fills the week's labels.
void getToday();

// 0 = Sunday .. 6 = Saturday; month 1 to 12.
long getDayOfWeek(long year, long month, long day);

// 28 to 31; month 1 to 12.
long daysInMonth(long year, long month);

// Brings year, month and day back into a valid date after a step.
void normalizeYMD();

// The leap-year rule shared by the arithmetic: years up to 99 count as 19xx.
bool IsLeapYear(long year);

#include "calendar/WeekLabels.h"

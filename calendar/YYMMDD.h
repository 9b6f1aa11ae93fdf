// The diary's notion of dates: today as read once at start, the current date whose
// week the week window shows, the date language and holiday flags, and (through the
// headers below) calendar arithmetic and the header lines and labels of the current
// week.
//
// The state is process-wide without a lock: the week window writes it, windows read it
// while they are built or drawn, all on the one UI thread. The year's storage never
// reads it: the windows pass it the date language and the week's header lines.
#pragma once

#include <ctime>

#include <SupportDefs.h>

#include "calendar/DateRules.h"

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

// Reads the clock into today and the current date, then fills the week's labels.
void getToday();

// Brings year, month and day back into a valid date after a step.
void normalizeYMD();

#include "calendar/WeekLabels.h"

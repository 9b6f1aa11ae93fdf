// The colour of a day number in the month grid.
#pragma once

#include "calpanel/JapaneseHolidays.h"

enum class DayInk { black, red, blue };

// Sundays red and Saturdays blue; with holiday marking on, every holiday red,
// on a Saturday too.
DayInk InkOfDay(int weekday, HolidayKind holiday, bool showHolidays);

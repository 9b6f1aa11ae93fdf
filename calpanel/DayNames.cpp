/*
 * Holds the weekday names as static tables and picks one by column width; DaysView compares the
 * returned pointer to notice a change of names.
 */
#include "calpanel/DayNames.h"

const char* const Singledaynames[7] = {"S", "M", "T", "W", "T", "F", "S"};
const char* const Shortdaynames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const Daynames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const ShortdaynamesJ[7] = {"日", "月", "火", "水", "木", "金", "土"};
const char* const DaynamesJ[7] = {"日曜日", "月曜日", "火曜日", "水曜日",
                                  "木曜日", "金曜日", "土曜日"};

const char* const* DayNamesFor(float cellWidth, bool japanese)
{
  // Exactly 20 already takes the short names, exactly 54 the full.
  if (cellWidth < 20) {
    return Singledaynames;
  }
  if (cellWidth < 54) {
    return japanese ? ShortdaynamesJ : Shortdaynames;
  }
  return japanese ? DaynamesJ : Daynames;
}

// Which month a calendar panel shows: the current date's month moved by the panel's
// offset, across the year's ends.
#pragma once

struct ShownMonth {
  long month; // 1 to 12
  long year;
};

// offset -1, 0 or +1; month 1 to 12. Sums past a year's end carry into the next or
// previous year, so larger offsets work too.
ShownMonth ShownMonthAt(long offset, long month, long year);

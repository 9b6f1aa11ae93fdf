/*
 * Writes the header texts into the caller's buffer: today's date from the clock globals, or a
 * given month and year, each in a Japanese or an English form. snprintf cuts a text that is too
 * long and still ends it.
 */
#include "calpanel/MonthTexts.h"

#include <cstdio>
#include <cstdlib>

#include "calendar/YYMMDD.h"
#include "calpanel/DayNames.h"

const char* const Shortmonthnames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const Monthnames[13] = {"",        "January",  "February", "March",  "April",
                                    "May",     "June",     "July",     "August", "September",
                                    "October", "November", "December"};

namespace {
constexpr size_t dateBufferSize = 64;
}

void GetDateString(char* buffer)
{
  if (dateJp) {
    // The day as the clock text has it, which is thisDay.
    long dayOfMonth = std::strtol(timebuf + 8, nullptr, 10);
    // A weekday outside 0 to 6 gives empty brackets instead of a read past the name table.
    const char* weekday = (dayOfWeek >= 0 && dayOfWeek < 7) ? ShortdaynamesJ[dayOfWeek] : "";
    std::snprintf(buffer, dateBufferSize, "%ld年%ld月%ld日 (%s)", static_cast<long>(thisYear),
                  static_cast<long>(thisMonth), dayOfMonth, weekday);
  } else {
    // The precision takes at most the first ten characters of the clock text.
    std::snprintf(buffer, dateBufferSize, "%.10s", timebuf);
  }
}

void MonthHeaderText(char* buffer, size_t size, long month, long year, float cellWidth,
                     bool japanese)
{
  if (size == 0) {
    return;
  }
  if (japanese) {
    std::snprintf(buffer, size, "%ld 年 -  %ld 月", year, month);
    return;
  }
  // A width of 53.9 gives "Jan", 54 gives "January"; a month outside 1 to 12 leaves the name empty
  // but still writes the year.
  const char* const* names = cellWidth < 54 ? Shortmonthnames : Monthnames;
  const char* name = (month >= 1 && month <= 12) ? names[month] : "";
  std::snprintf(buffer, size, "%s -  %ld", name, year);
}

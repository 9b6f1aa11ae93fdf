/*
 * Numbers the days of a year's skeleton and uses that order to cut a real year text into entries,
 * one for each day header found. The constructor fills the skeleton and the dates in step, so one
 * day number serves both. SplitYearDays walks the headers in that order, while GuessYearCalendar
 * works on the text alone and yields the year and language to build a calendar from.
 */
#include "storage/YearDays.h"

#include <algorithm>
#include <cstdio>

#include "calendar/DateRules.h"
#include "storage/YearSkeleton.h"

// The line length counts bytes with the line feed: "**Jan  1 Fri**" is 14, so 15, and the empty
// line after it makes an entry 16.
YearCalendar::YearCalendar(int32 year, bool japanese)
    : fYear(year), fJapanese(japanese), fSkeleton(YearSkeleton(year, japanese)),
      fLineLength(japanese ? 20 : 15)
{
  // The skeleton is the list of the file's days: a header line and an empty line each.
  const int32 days = static_cast<int32>(fSkeleton.size()) / (fLineLength + 1);
  Date date{year, 1, 1};
  // With 1 January a Friday (5), 1 - 5 gives -4, which becomes 27 December below.
  date.day -= static_cast<int32>(getDayOfWeek(year, 1, 1));
  if (date.day < 1) {
    date.year--;
    date.month = 12;
    date.day += 31;
  }
  fDates.reserve(static_cast<size_t>(days));
  for (int32 i = 0; i < days; i++) {
    fDates.push_back(date);
    if (++date.day > daysInMonth(date.year, date.month)) {
      date.day = 1;
      if (++date.month == 13) {
        date.month = 1;
        date.year++;
      }
    }
  }
}

// The view points into fSkeleton, so it must not outlive the calendar.
std::string_view YearCalendar::HeaderLine(int32 day) const
{
  return std::string_view(fSkeleton).substr(static_cast<size_t>(day * (fLineLength + 1)),
                                            static_cast<size_t>(fLineLength));
}

std::string_view YearCalendar::HeaderKey(int32 day) const
{
  return HeaderLine(day).substr(0, static_cast<size_t>(fLineLength - 1));
}

std::string YearCalendar::DateText(int32 day) const
{
  if (day < 0 || day >= CountDays())
    return "before";
  const Date& date = fDates[static_cast<size_t>(day)];
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.year),
                static_cast<int>(date.month), static_cast<int>(date.day));
  return text;
}

std::string YearCalendar::ShownName(int32 day) const
{
  if (day < 0 || day >= CountDays())
    return fJapanese ? "最初の日の前" : "before the first day";
  const std::string_view key = HeaderKey(day);
  // "Jan  1 Fri" reads as "Jan 1 Fri".
  std::string shown;
  for (char c : key.substr(2, key.size() - 4)) {
    if (c != ' ' || (!shown.empty() && shown.back() != ' '))
      shown += c;
  }
  return shown;
}

bool YearCalendar::DayOfDate(std::string_view text, int32* day) const
{
  if (text == "before") {
    *day = kBeforeDays;
    return true;
  }
  // Only the zero-padded form matches; on false *day is left as it was.
  for (int32 i = 0; i < CountDays(); i++) {
    if (DateText(i) == text) {
      *day = i;
      return true;
    }
  }
  return false;
}

std::vector<YearDay> SplitYearDays(std::string_view text, const YearCalendar& calendar)
{
  std::vector<YearDay> days;
  days.reserve(static_cast<size_t>(calendar.CountDays()) + 1);
  const int32 length = static_cast<int32>(text.size());
  size_t from = 0;
  for (int32 day = 0; day < calendar.CountDays(); day++) {
    const std::string_view key = calendar.HeaderKey(day);
    const size_t at = text.find(key, from);
    // The search start stays put for a missing header, so text under it remains in the entry
    // before.
    if (at == std::string_view::npos)
      continue;
    const int32 start = static_cast<int32>(at);
    if (days.empty() && start > 0)
      days.push_back({kBeforeDays, 0, 0, start});
    if (!days.empty())
      days.back().end = start;
    int32 bodyStart = start + static_cast<int32>(key.size());
    if (bodyStart < length && text[static_cast<size_t>(bodyStart)] == '\n')
      bodyStart++;
    // The entry runs to the end of the text until the next header cuts it. In "Hi\n**Dec 27
    // Sun**\nA" the text before is [0, 3) and the day is [3, 19), its body from 18.
    days.push_back({day, start, bodyStart, length});
    from = at + key.size();
  }
  if (days.empty() && length > 0)
    days.push_back({kBeforeDays, 0, 0, length});
  // A header whose line feed is where the next header begins holds no text.
  for (YearDay& entry : days)
    entry.bodyStart = std::min(entry.bodyStart, entry.end);
  return days;
}

bool GuessYearCalendar(std::string_view text, int32* year, bool* japanese)
{
  // 1 January's weekday and 29 February tell which days the file holds; any year with
  // both the same has the same headers in the same order.
  for (const bool jp : {false, true}) {
    const char* newYear = jp ? "** 1\xe6\x9c\x88 1\xe6\x97\xa5(" : "**Jan  1 ";
    const size_t at = text.find(newYear);
    if (at == std::string_view::npos)
      continue;
    const std::string_view weekday = text.substr(at + std::char_traits<char>::length(newYear), 3);
    int32 dow = -1;
    for (int32 i = 0; i < 7; i++) {
      if (weekday == std::string_view(jp ? DowLabelJ[i] : DowLabel[i], 3))
        dow = i;
    }
    if (dow < 0)
      continue;
    // The Japanese literal is split because \x88 would otherwise take the digits 29 into its hex
    // escape.
    const bool leap = text.find(jp ? "** 2\xe6\x9c\x88"
                                     "29\xe6\x97\xa5("
                                   : "**Feb 29 ") != std::string_view::npos;
    // These 28 years hold every pairing of first weekday and leap year, so a known weekday finds a
    // match. The first is taken: a text of 2021 gives 2010.
    for (int32 y = 2001; y <= 2028; y++) {
      if (getDayOfWeek(y, 1, 1) == dow && IsLeapYear(y) == leap) {
        *year = y;
        *japanese = jp;
        return true;
      }
    }
  }
  return false;
}

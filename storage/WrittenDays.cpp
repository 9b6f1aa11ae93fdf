#include "storage/WrittenDays.h"

#include <cstdio>
#include <string>
#include <vector>

#include "calendar/DateRules.h"

namespace {

struct Date {
  int32 year;
  int32 month;
  int32 day;
};

// The header line of a date without its line feed, as the year text has it.
std::string HeaderKey(const Date& date, bool japanese)
{
  const long weekday = getDayOfWeek(date.year, date.month, date.day);
  char key[32];
  if (japanese) {
    std::snprintf(key, sizeof key, "**%2d%s%2d%s(%s)**", static_cast<int>(date.month), DowLabelJ[1],
                  static_cast<int>(date.day), DowLabelJ[0], DowLabelJ[weekday]);
  } else {
    std::snprintf(key, sizeof key, "**%s %2d %s**", monthList[date.month - 1],
                  static_cast<int>(date.day), DowLabel[weekday]);
  }
  return key;
}

// More than white space: anything but spaces, tabs, line ends and the ideographic
// space.
bool HoldsWriting(std::string_view body)
{
  for (size_t i = 0; i < body.size(); i++) {
    const char c = body[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
      continue;
    if (body.compare(i, 3, "\xe3\x80\x80") == 0) {
      i += 2;
      continue;
    }
    return true;
  }
  return false;
}

} // namespace

WrittenDays WrittenDays::Find(std::string_view text, int32 year, bool japanese)
{
  WrittenDays written;
  written.fYear = year;
  // The previous December's days of the first week, the year's days, then the next
  // January's, up to the two weeks a year's file holds of it.
  std::vector<Date> dates;
  for (int32 d = 32 - static_cast<int32>(getDayOfWeek(year, 1, 1)); d <= 31; d++)
    dates.push_back({year - 1, 12, d});
  for (int32 m = 1; m <= 12; m++) {
    for (int32 d = 1; d <= daysInMonth(year, m); d++)
      dates.push_back({year, m, d});
  }
  for (int32 d = 1; d <= 14; d++)
    dates.push_back({year + 1, 1, d});

  size_t from = 0;
  const Date* open = nullptr; // the day whose body runs up to the next header found
  size_t bodyStart = 0;
  const auto close = [&](size_t bodyEnd) {
    if (open == nullptr || !HoldsWriting(text.substr(bodyStart, bodyEnd - bodyStart)))
      return;
    const size_t day = static_cast<size_t>(open->day);
    if (open->year < year)
      written.fPreviousDecember[day] = true;
    else if (open->year > year)
      written.fNextJanuary[day] = true;
    else
      written.fDays[static_cast<size_t>(open->month - 1)][day] = true;
  };
  for (const Date& date : dates) {
    const std::string key = HeaderKey(date, japanese);
    const size_t at = text.find(key, from);
    if (at == std::string_view::npos)
      continue;
    close(at);
    const size_t lineEnd = text.find('\n', at + key.size());
    bodyStart = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    from = bodyStart;
    open = &date;
  }
  close(text.size());
  return written;
}

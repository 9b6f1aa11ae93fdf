/*
 * Turns the command line into a checked date and panel width, or refuses it as a whole. The
 * numbers are parsed first, then held to their ranges, then checked against the calendar. The
 * caller's struct is reset at the start and filled in only after the last check, so a refusal
 * leaves the defaults in it.
 */
#include "DemoArguments.h"

#include <charconv>
#include <chrono>
#include <cstring>

namespace {

// The whole text as a decimal number, nothing before or after it.
bool WholeNumber(const char* text, int* value)
{
  const char* end = text + std::strlen(text);
  auto [rest, error] = std::from_chars(text, end, *value);
  // Parsing stops at the first character that is no digit, so "12x" leaves rest short of end and
  // is refused.
  return error == std::errc() && rest == end && rest != text;
}

} // namespace

bool ParseDemoArguments(int argc, const char* const* argv, DemoArguments* arguments)
{
  *arguments = DemoArguments();
  if (argc == 1)
    return true;
  if (argc != 4 && argc != 5)
    return false;
  int year = 0, month = 0, day = 0;
  if (!WholeNumber(argv[1], &year) || !WholeNumber(argv[2], &month) || !WholeNumber(argv[3], &day))
    return false;
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
    return false;
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // The ranges let 2023 2 29 through; the calendar does not.
  if (!date.ok())
    return false;
  int width = 0;
  // With no fifth argument width stays 0, which keeps the default size.
  if (argc == 5 && (!WholeNumber(argv[4], &width) || width < 40 || width > 1000))
    return false;
  arguments->fixedToday = true;
  arguments->year = year;
  arguments->month = month;
  arguments->day = day;
  arguments->panelWidth = static_cast<float>(width);
  return true;
}

std::string DemoUsage()
{
  return "usage: calpanel-demo [YEAR MONTH DAY [WIDTH]]\n"
         "  a date that exists, year 1 to 9999, taken as today; WIDTH 40 to 1000 pixels\n";
}

// The days around New Year stand in two years' files: a year's file begins with the
// week of 1 January and ends one week into the next January, so the last days of one
// year and the first of the next are in both. Each copy is a whole day entry; the diary
// keeps the two alike: a save writes a day it changed into the other file as well, and
// a load that finds them different shows both texts in the day.
#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <SupportDefs.h>
#include <TextRun.h>

#include "storage/DaySlices.h"
#include "storage/WeekMerge.h"

struct CalendarDay {
  int32 year = 0;
  int32 month = 0;
  int32 day = 0;

  auto operator<=>(const CalendarDay&) const = default;
};

// A day of a year's file that stands in the neighbour year's file too.
struct SharedDay {
  CalendarDay date;
  int32 neighbour = 0;
};

// The days of fileYear's file that stand in the previous or the next year's file, in
// date order.
std::vector<SharedDay> SharedDaysOf(int32 fileYear);

// The text of date's entry in a year text, with its runs (offsets from its first byte);
// none when its header line is not there.
std::optional<StyledText> DayCopyOf(const StyledText& year, const CalendarDay& date, bool japanese);

// The same for several days of one year text, which it reads in place and must outlive
// it unchanged: each week's header lines are searched for once, and a day's runs found
// without walking those before it.
class DayCopyFinder {
public:
  DayCopyFinder(std::string_view text, std::span<const text_run> runs, bool japanese);

  std::optional<StyledText> CopyOf(const CalendarDay& date);

private:
  std::string_view fText;
  std::span<const text_run> fRuns;
  bool fJapanese;
  // The week last searched for (its Sunday), and where its days lie.
  std::optional<std::chrono::sys_days> fWeek;
  DaySlices fSlices;
};

// Whether a day's text holds nothing but white space.
bool BlankDay(std::string_view text);

// The year with day as the text of date's entry (its header put back when it was lost).
StyledText WithDayCopy(StyledText year, const CalendarDay& date, const StyledText& day,
                       bool japanese, const text_run& generated);

// What a day shows of its two copies: the copy of the year it belongs to followed by
// the other one, or either alone when they agree or the other holds only white space.
StyledText JoinedCopies(const StyledText& owner, const StyledText& other);

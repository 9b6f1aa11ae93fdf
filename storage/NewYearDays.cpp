/*
 * Works out which days stand in two neighbouring years' files, and cuts out, writes back and joins
 * the copies of such a day. Dates become serial day numbers, so a file's span and the overlap of
 * two spans come from plain subtraction and comparison. Reading and writing a copy both rely on
 * LocateDaySlices, which finds a day by its week's header lines. Runs hold byte offsets, so they
 * are shifted whenever text is cut out or appended.
 */
#include "storage/NewYearDays.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

#include "calendar/DateRules.h"
#include "calendar/WeekTexts.h"
#include "storage/DaySlices.h"
#include "storage/YearSkeleton.h"

namespace {

using std::chrono::sys_days;

sys_days DayNumber(int32 year, int32 month, int32 day)
{
  return sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                  std::chrono::day(static_cast<unsigned>(day)));
}

CalendarDay DateOf(sys_days number)
{
  const std::chrono::year_month_day date(number);
  return {static_cast<int32>(static_cast<int>(date.year())),
          static_cast<int32>(static_cast<unsigned>(date.month())),
          static_cast<int32>(static_cast<unsigned>(date.day()))};
}

// The first day of a year's file (the Sunday of the week of 1 January) and the day
// after its last.
std::pair<sys_days, sys_days> FileDays(int32 year)
{
  const sys_days newYear = DayNumber(year, 1, 1);
  // getDayOfWeek counts from Sunday as 0: 1 January 2026 is a Thursday, 4, so that year's file
  // begins on 28 December 2025.
  const sys_days first = newYear - std::chrono::days(getDayOfWeek(year, 1, 1));
  return {first, first + std::chrono::days(7 * YearSkeletonBlocks(year))};
}

} // namespace

bool BlankDay(std::string_view text)
{
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::vector<SharedDay> SharedDaysOf(int32 fileYear)
{
  const auto [first, end] = FileDays(fileYear);
  const sys_days previousEnd = FileDays(fileYear - 1).second;
  const sys_days nextFirst = FileDays(fileYear + 1).first;
  std::vector<SharedDay> shared;
  for (sys_days day = first; day < previousEnd; day += std::chrono::days(1))
    shared.push_back({DateOf(day), fileYear - 1});
  // Starting no earlier than previousEnd keeps a day from being listed twice, should the two
  // overlaps ever meet.
  for (sys_days day = std::max(nextFirst, previousEnd); day < end; day += std::chrono::days(1))
    shared.push_back({DateOf(day), fileYear + 1});
  return shared;
}

std::optional<StyledText> DayCopyOf(const StyledText& year, const CalendarDay& date, bool japanese)
{
  return DayCopyFinder(year.text, year.runs, japanese).CopyOf(date);
}

DayCopyFinder::DayCopyFinder(std::string_view text, std::span<const text_run> runs, bool japanese)
    : fText(text), fRuns(runs), fJapanese(japanese)
{
}

std::optional<StyledText> DayCopyFinder::CopyOf(const CalendarDay& date)
{
  const int i = static_cast<int>(getDayOfWeek(date.year, date.month, date.day));
  const sys_days week = DayNumber(date.year, date.month, date.day) - std::chrono::days(i);
  // The Sunday stands for the whole week, so dates of one week share a search. fWeek is empty at
  // first, which compares unequal and forces the first search.
  if (fWeek != week) {
    const WeekHeaders headers = WeekHeadersOf(date.year, date.month, date.day, fJapanese);
    fSlices = LocateDaySlices(fText.data(), static_cast<int32>(fText.size()), headers);
    fWeek = week;
  }
  if (!fSlices.headerFound[i])
    return std::nullopt;
  const int32 start = fSlices.dayStart[i];
  const int32 end = fSlices.dayEnd[i];
  StyledText copy;
  copy.text =
      std::string(fText.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
  // The runs are in offset order: the last that begins at or before the day's start
  // styles its first byte, and those after it up to its end follow.
  auto run = std::upper_bound(fRuns.begin(), fRuns.end(), start,
                              [](int32 offset, const text_run& r) { return offset < r.offset; });
  // With runs at 0, 40 and 120 and a day from 100 to 150, the search stops at 120: the run at 40
  // is copied with offset 0, the one at 120 with offset 20.
  if (run != fRuns.begin()) {
    copy.runs.push_back(*std::prev(run));
    copy.runs.back().offset = 0;
  }
  for (; run != fRuns.end() && run->offset < end; ++run) {
    copy.runs.push_back(*run);
    copy.runs.back().offset -= start;
  }
  return copy;
}

StyledText WithDayCopy(StyledText year, const CalendarDay& date, const StyledText& day,
                       bool japanese, const text_run& generated)
{
  const WeekHeaders week = WeekHeadersOf(date.year, date.month, date.day, japanese);
  // The slices are offsets into year.text, so they are taken before the text is moved into
  // MergeWeek, with no change to it in between.
  const DaySlices located =
      LocateDaySlices(year.text.data(), static_cast<int32>(year.text.size()), week);
  std::optional<DayText> days[7];
  days[getDayOfWeek(date.year, date.month, date.day)] = DayText{day.text, day.runs};
  return MergeWeek(std::move(year), located, days, week, generated).year;
}

StyledText JoinedCopies(const StyledText& owner, const StyledText& other)
{
  // Only the texts are compared: copies that differ in their styles alone count as equal, and the
  // owner's runs are kept.
  if (owner.text == other.text || BlankDay(other.text))
    return owner;
  if (BlankDay(owner.text))
    return other;
  StyledText joined = owner;
  // The owner's text is not blank here, so back() has a character to look at.
  if (joined.text.back() != '\n')
    joined.text += '\n';
  const int32 at = static_cast<int32>(joined.text.size());
  joined.text += other.text;
  for (const text_run& run : other.runs) {
    joined.runs.push_back(run);
    joined.runs.back().offset += at;
  }
  return joined;
}

#include "yearwindow/BorrowedDays.h"

#include <utility>

#include "calendar/DateRules.h"
#include "calendar/WeekTexts.h"
#include "storage/DaySlices.h"
#include "storage/NewYearDays.h"
#include "storage/YearFileName.h"
#include "yearwindow/YearMatches.h"

namespace {

struct DayRange {
  bool found = false;
  size_t start = 0;
  size_t end = 0;
};

// Where the text of date's entry lies in a year text, found as the week window finds it.
DayRange RangeIn(const DaySlices& located, const CalendarDay& date)
{
  const int i = static_cast<int>(getDayOfWeek(date.year, date.month, date.day));
  return {located.headerFound[i], static_cast<size_t>(located.dayStart[i]),
          static_cast<size_t>(located.dayEnd[i])};
}

DaySlices SlicesOf(std::string_view text, const WeekHeaders& week)
{
  return LocateDaySlices(text.data(), static_cast<int32>(text.size()), week);
}

} // namespace

BorrowedDays::BorrowedDays(std::string folder, bool japanese, int32 fileYear, std::string_view text)
    : fFolder(std::move(folder)), fJapanese(japanese), fFileYear(fileYear), fText(text)
{
}

void BorrowedDays::LocateDays()
{
  fLocated = true;
  // The shared days are the first week and the last: each week's headers are looked
  // for once.
  WeekHeaders week;
  DaySlices located;
  for (const SharedDay& shared : SharedDaysOf(fFileYear)) {
    if (shared.date.year != shared.neighbour)
      continue;
    WeekHeaders headers =
        WeekHeadersOf(shared.date.year, shared.date.month, shared.date.day, fJapanese);
    if (headers.lines != week.lines) {
      week = std::move(headers);
      located = SlicesOf(fText, week);
    }
    const DayRange range = RangeIn(located, shared.date);
    if (range.found)
      fDays.push_back({range.start, range.end, shared.date.month, shared.date.day, shared.neighbour,
                       std::nullopt});
  }
}

MatchPlace BorrowedDays::PlaceOf(size_t offset)
{
  if (!fLocated)
    LocateDays();
  for (Day& day : fDays) {
    if (offset >= day.start && offset < day.end)
      return PlaceOf(&day);
  }
  return {};
}

MatchPlace BorrowedDays::PlaceOf(Day* day)
{
  if (day->place.has_value())
    return *day->place;
  MatchPlace place;
  if (const std::optional<std::string> owner = OwnerCopy(*day)) {
    const StyledText mine{std::string(fText.substr(day->start, day->end - day->start)), {}};
    const StyledText shown = JoinedCopies(StyledText{*owner, {}}, mine);
    place.repeat = shown.text == *owner && !BlankDay(*owner);
    place.shift = place.repeat ? 0 : static_cast<int32>(shown.text.size() - mine.text.size());
  }
  day->place = place;
  return place;
}

std::optional<std::string> BorrowedDays::OwnerCopy(const Day& day)
{
  auto owner = fOwnerTexts.find(day.owner);
  if (owner == fOwnerTexts.end()) {
    std::vector<char> buffer;
    size_t length = 0;
    std::optional<std::string> text;
    const std::string name = YearFileName(day.owner, fJapanese);
    if (ReadYearText(fFolder.c_str(), name.c_str(), &buffer, &length) == B_OK)
      text.emplace(buffer.data(), length);
    owner = fOwnerTexts.emplace(day.owner, std::move(text)).first;
  }
  if (!owner->second.has_value())
    return std::nullopt;
  const std::string_view text = *owner->second;
  const CalendarDay date{day.owner, day.month, day.day};
  const DayRange range =
      RangeIn(SlicesOf(text, WeekHeadersOf(date.year, date.month, date.day, fJapanese)), date);
  if (!range.found)
    return std::nullopt;
  return std::string(text.substr(range.start, range.end - range.start));
}

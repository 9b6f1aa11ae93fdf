/*
 * Decides whether a match on a day owned by another year is already in the owner's copy, and
 * otherwise how far it moves in the joined text. PlaceOf gets both copies through CopyIn, which
 * finds the day among its week's headers, and compares the joined text with the owner's. Texts and
 * answers are cached without a lock, so an object serves one thread at a time.
 */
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
  // The slices are indexed by weekday, so they must come from the week that holds date.
  const int i = static_cast<int>(getDayOfWeek(date.year, date.month, date.day));
  return {located.headerFound[i], static_cast<size_t>(located.dayStart[i]),
          static_cast<size_t>(located.dayEnd[i])};
}

DaySlices SlicesOf(std::string_view text, const WeekHeaders& week)
{
  return LocateDaySlices(text.data(), static_cast<int32>(text.size()), week);
}

} // namespace

BorrowedDays::BorrowedDays(std::string folder, bool japanese, int32 fileYear)
    : fFolder(std::move(folder)), fJapanese(japanese), fFileYear(fileYear)
{
}

MatchPlace BorrowedDays::PlaceOf(int32 year, int32 month, int32 day)
{
  if (year == fFileYear)
    return {};
  // Unique for each date, since month stays below 13 and day below 32: 1 January 2025 gives (26325
  // + 1) * 32 + 1 = 842433.
  const int32 key = (year * 13 + month) * 32 + day;
  if (const auto known = fPlaces.find(key); known != fPlaces.end())
    return known->second;
  MatchPlace place;
  const std::optional<std::string> owner = CopyIn(year, month, day, year);
  const std::optional<std::string> mine = CopyIn(year, month, day, fFileYear);
  if (owner.has_value() && mine.has_value()) {
    const StyledText shown = JoinedCopies(StyledText{*owner, {}}, StyledText{*mine, {}});
    place.repeat = shown.text == *owner && !BlankDay(*owner);
    // Everything in front of this file's copy counts: 20 bytes shown with 8 of them from here
    // shift a match by 12.
    place.shift = place.repeat ? 0 : static_cast<int32>(shown.text.size() - mine->size());
  }
  fPlaces.emplace(key, place);
  return place;
}

std::optional<std::string> BorrowedDays::CopyIn(int32 year, int32 month, int32 day, int32 fileYear)
{
  auto file = fTexts.find(fileYear);
  if (file == fTexts.end()) {
    std::vector<char> buffer;
    size_t length = 0;
    std::optional<std::string> text;
    const std::string name = YearFileName(fileYear, fJapanese);
    if (ReadYearText(fFolder.c_str(), name.c_str(), &buffer, &length) == B_OK)
      text.emplace(buffer.data(), length);
    // A failed read is stored too, as an empty optional, so that file is not tried again for later
    // days.
    file = fTexts.emplace(fileYear, std::move(text)).first;
  }
  if (!file->second.has_value())
    return std::nullopt;
  const std::string_view text = *file->second;
  const CalendarDay date{year, month, day};
  const DayRange range =
      RangeIn(SlicesOf(text, WeekHeadersOf(date.year, date.month, date.day, fJapanese)), date);
  if (!range.found)
    return std::nullopt;
  return std::string(text.substr(range.start, range.end - range.start));
}

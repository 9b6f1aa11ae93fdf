#include "window/WeekNavigation.h"

#include <algorithm>
#include <string>

#include <Message.h>

#include "calendar/YYMMDD.h"
#include "calpanel/PnCalView.h"
#include "calpanel/SpokenDates.h"
#include "storage/YearStorage.h"
#include "text/PnTextView.h"
#include "window/PnTitleView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"

namespace {

void MoveByMonths(int32 months)
{
  const CalendarDate moved = DateMovedByMonths(CalendarDate{year, month, day}, months);
  year = moved.year;
  month = moved.month;
  day = moved.day;
}

} // namespace

void WeekNavigation::Navigate(uint32 what)
{
  if (fWindow.kind != kWeekWindowKind)
    return;
  // The shown week goes back first; when it cannot, the date stays.
  if (!fWindow.PutWeek())
    return;
  const int32 oldYear = year;
  const int32 oldMonth = month;
  const int32 oldDay = day;
  Step(what);
  NavigationTail(oldYear, oldMonth, oldDay);
}

void WeekNavigation::Step(uint32 what)
{
  switch (what) {
  case kMsgPreviousWeek:
    day -= 7;
    break;
  case kMsgNextWeek:
    day += 7;
    break;
  // A month or a year away lands on a day that month has (31 December back a month is
  // 30 November), never on a day past its end, which would carry into the next month.
  case kMsgPreviousMonth:
    MoveByMonths(-1);
    break;
  case kMsgNextMonth:
    MoveByMonths(1);
    break;
  case kMsgPreviousYear:
    MoveByMonths(-12);
    break;
  case kMsgNextYear:
    MoveByMonths(12);
    break;
  case kMsgToday:
    year = thisYear;
    month = thisMonth;
    day = thisDay;
    break;
  }
}

void WeekNavigation::NavigationTail(int32 oldYear, int32 oldMonth, int32 oldDay)
{
  normalizeYMD();
  YearStorage& storage = fWindow.Storage();
  if (year != storage.fileYear) {
    const int32 shownYear = storage.fileYear;
    // A year that could not be saved is not left: its changes would be lost.
    if (!fWindow.PutFile()) {
      year = oldYear;
      month = oldMonth;
      day = oldDay;
      return;
    }
    storage.SetYear(year, dateJp);
    if (!fWindow.GetFile()) {
      storage.SetYear(shownYear, dateJp);
      year = oldYear;
      month = oldMonth;
      day = oldDay;
      return;
    }
  }
  getLabels(year, month, day);
  fWindow.GetWeek();
}

// A day of the week around New Year lies in both years' files: the week window steps to
// the match's day as any step does and selects the match in that day's pane.
void WeekNavigation::ShowMatch(BMessage* message)
{
  int32 fileYear = 0;
  int32 toYear = 0;
  int32 toMonth = 0;
  int32 toDay = 0;
  int32 offset = 0;
  int32 length = 0;
  if (message->FindInt32("fileYear", &fileYear) != B_OK ||
      message->FindInt32("year", &toYear) != B_OK ||
      message->FindInt32("month", &toMonth) != B_OK || message->FindInt32("day", &toDay) != B_OK ||
      message->FindInt32("offset", &offset) != B_OK ||
      message->FindInt32("length", &length) != B_OK || toMonth < 1 || toMonth > 12 || toDay < 1 ||
      toDay > daysInMonth(toYear, toMonth))
    return;
  if (!fWindow.PutWeek())
    return;
  const int32 oldYear = year;
  const int32 oldMonth = month;
  const int32 oldDay = day;
  // A day of the week around New Year lies in both years' files, and both show it
  // alike; the date moves within the week to the day nearest the match's that is of the
  // match's file year, so that the week is shown from the file the match was found in.
  const int32 weekDay = getDayOfWeek(toYear, toMonth, toDay);
  year = toYear;
  month = toMonth;
  day = toDay;
  for (int32 distance = 1; year != fileYear && distance <= 6; distance++) {
    for (const int32 step : {distance, -distance}) {
      if (weekDay + step < 0 || weekDay + step > 6)
        continue;
      year = toYear;
      month = toMonth;
      day = toDay + step;
      normalizeYMD();
      if (year == fileYear)
        break;
    }
  }
  if (year != fileYear) {
    year = toYear;
    month = toMonth;
    day = toDay;
  }
  const int32 wantedYear = year;
  NavigationTail(oldYear, oldMonth, oldDay);
  // The year could not be left (its save failed or was refused by a busy window), or
  // the week shows the day from the other year's file.
  if (year != wantedYear || fWindow.Storage().fileYear != fileYear)
    return;
  PnTextView* pane = fWindow.views[weekDay]->textView;
  const int32 textLength = pane->TextLength();
  const int32 start = std::clamp(offset, 0, textLength);
  pane->MakeFocus(true);
  pane->Select(start, std::clamp(start + length, start, textLength));
  pane->ScrollToSelection();
  fWindow.Activate(true);
}

void WeekNavigation::ShowDay(BMessage* message)
{
  int32 chosenYear = 0;
  int32 chosenMonth = 0;
  int32 chosenDay = 0;
  if (fWindow.kind != kWeekWindowKind || message->FindInt32("year", &chosenYear) != B_OK ||
      message->FindInt32("month", &chosenMonth) != B_OK ||
      message->FindInt32("day", &chosenDay) != B_OK || chosenMonth < 1 || chosenMonth > 12 ||
      chosenDay < 1 || chosenDay > daysInMonth(chosenYear, chosenMonth))
    return;
  if (!fWindow.PutWeek())
    return;
  const int32 oldYear = year;
  const int32 oldMonth = month;
  const int32 oldDay = day;
  year = chosenYear;
  month = chosenMonth;
  day = chosenDay;
  NavigationTail(oldYear, oldMonth, oldDay);
  // The chosen day is now in the middle calendar, the current month's: the keyboard
  // goes on from there.
  const bool shown = year == chosenYear && month == chosenMonth && day == chosenDay;
  PnCalView* middle = fWindow.calViews[1];
  if (shown && middle != nullptr && dynamic_cast<PnCalView*>(fWindow.CurrentFocus()) != nullptr)
    middle->MakeFocus(true);
}

void WeekNavigation::TellShownWeek()
{
  if (fWindow.kind != kWeekWindowKind)
    return;
  const std::string week = SpokenWeek(CalendarDate{year, month, day}, dateJp);
  fWindow.SetAccessibleDescription(week.c_str());
  if (fWindow.titleView != nullptr)
    fWindow.titleView->SetAccessibleLabel(week.c_str());
}

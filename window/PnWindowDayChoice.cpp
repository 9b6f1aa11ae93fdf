// The week window and its calendars: the day a calendar chose, and the shown week as
// a listener hears it.
#include <Message.h>

#include "calendar/YYMMDD.h"
#include "calpanel/PnCalView.h"
#include "calpanel/SpokenDates.h"
#include "window/PnTitleView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"

void PnWindow::ShowDay(BMessage* message)
{
  int32 chosenYear = 0;
  int32 chosenMonth = 0;
  int32 chosenDay = 0;
  if (kind != kWeekWindowKind || message->FindInt32("year", &chosenYear) != B_OK ||
      message->FindInt32("month", &chosenMonth) != B_OK ||
      message->FindInt32("day", &chosenDay) != B_OK)
    return;
  // The shown week goes back first; when it cannot, the date stays.
  if (!PutWeek())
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
  if (shown && dynamic_cast<PnCalView*>(CurrentFocus()) != nullptr && calViews[1] != nullptr)
    calViews[1]->MakeFocus(true);
}

void PnWindow::TellShownWeek()
{
  if (kind != kWeekWindowKind)
    return;
  // "Week of 27 December 2026 to 2 January 2027", after the window's title.
  const std::string week = SpokenWeek(CalendarDate{year, month, day}, dateJp);
  SetAccessibleDescription(week.c_str());
  if (titleView != nullptr)
    titleView->SetAccessibleLabel(week.c_str());
}

// A match chosen in "Find in All Years": the week window steps to the match's day as
// any step does (the shown week goes back first, the save question when the year
// changes) and selects the match in that day's pane.
#include <algorithm>

#include <Message.h>

#include "calendar/YYMMDD.h"
#include "storage/YearStorage.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"

void PnWindow::ShowMatch(BMessage* message)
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
  if (!PutWeek())
    return;
  const int32 oldYear = year;
  const int32 oldMonth = month;
  const int32 oldDay = day;
  // A day of the week around New Year lies in both years' files; the week shows the
  // copy of the file its date belongs to, so the date moves within the week into the
  // match's file year where the week reaches it.
  const int32 weekDay = getDayOfWeek(toYear, toMonth, toDay);
  for (int32 step = 0; weekDay + step <= 6; step++) {
    year = toYear;
    month = toMonth;
    day = toDay + step;
    normalizeYMD();
    if (year == fileYear)
      break;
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
  if (year != wantedYear || Storage().fileYear != fileYear)
    return;
  PnTextView* pane = views[weekDay]->textView;
  const int32 textLength = pane->TextLength();
  const int32 start = std::clamp(offset, 0, textLength);
  pane->MakeFocus(true);
  pane->Select(start, std::clamp(start + length, start, textLength));
  pane->ScrollToSelection();
  Activate(true);
}

// The calendar's day cursor: the keys and clicks that move it and the day whose week
// the window is asked to show.
#include "calpanel/PnCalView.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include "calendar/DateRules.h"
#include "calendar/YYMMDD.h"
#include "calpanel/DaysView.h"

CalendarDate PnCalView::DefaultCursor() const
{
  const ShownMonth shown = ShownMonthAt(offset, month, year);
  CalendarDate date{static_cast<int32>(shown.year), static_cast<int32>(shown.month), day};
  const int32 length = static_cast<int32>(daysInMonth(date.year, date.month));
  if (date.day > length)
    date.day = length;
  return date;
}

void PnCalView::FollowCurrentDate()
{
  const CalendarDate current{year, month, day};
  if (fCursorFor == current && fCursor.month != 0)
    return;
  fCursorFor = current;
  fCursor = DefaultCursor();
}

void PnCalView::MoveCursor(CalendarDate to)
{
  if (to.month < 1 || to.month > 12 || to.day < 1 ||
      to.day > static_cast<int32>(daysInMonth(to.year, to.month)))
    return;
  fCursorFor = CalendarDate{year, month, day};
  fCursor = to;
  Invalidate();
  if (IsFocus())
    _AccessibleEvent(B_ACCESSIBLE_PART_FOCUSED, PartOfDay(fCursor.day));
}

void PnCalView::ShowCursorsWeek()
{
  if (Window() == nullptr)
    return;
  BMessage show(kMsgShowDay);
  show.AddInt32("year", fCursor.year);
  show.AddInt32("month", fCursor.month);
  show.AddInt32("day", fCursor.day);
  Window()->PostMessage(&show);
}

void PnCalView::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes != 1) {
    BView::KeyDown(bytes, numBytes);
    return;
  }
  FollowCurrentDate();
  const int32 length = static_cast<int32>(daysInMonth(fCursor.year, fCursor.month));
  switch (bytes[0]) {
  case B_LEFT_ARROW:
    MoveCursor(DateMovedBy(fCursor, -1));
    break;
  case B_RIGHT_ARROW:
    MoveCursor(DateMovedBy(fCursor, 1));
    break;
  case B_UP_ARROW:
    MoveCursor(DateMovedBy(fCursor, -7));
    break;
  case B_DOWN_ARROW:
    MoveCursor(DateMovedBy(fCursor, 7));
    break;
  case B_PAGE_UP:
    MoveCursor(DateMovedByMonths(fCursor, -1));
    break;
  case B_PAGE_DOWN:
    MoveCursor(DateMovedByMonths(fCursor, 1));
    break;
  case B_HOME:
    MoveCursor(CalendarDate{fCursor.year, fCursor.month, 1});
    break;
  case B_END:
    MoveCursor(CalendarDate{fCursor.year, fCursor.month, length});
    break;
  case B_ENTER:
  case B_SPACE:
    ShowCursorsWeek();
    break;
  case B_ESCAPE:
    // Back to where the cursor started, the panel's own month.
    MoveCursor(DefaultCursor());
    break;
  default:
    BView::KeyDown(bytes, numBytes);
  }
}

void PnCalView::MouseDown(BPoint where)
{
  const int dayOfMonth = grid->DayAt(where);
  if (!IsFocus())
    MakeFocus(true);
  if (dayOfMonth <= 0)
    return;
  const ShownMonth shown = Shown();
  MoveCursor(CalendarDate{static_cast<int32>(shown.year), static_cast<int32>(shown.month),
                          static_cast<int32>(dayOfMonth)});
  ShowCursorsWeek();
}

void PnCalView::MakeFocus(bool focus)
{
  // Taking the focus puts the cursor where the panel starts (before the focus is told,
  // so that a listener hears that day); losing it shows the panel's own month again.
  const bool taking = focus && !IsFocus();
  if (taking) {
    fCursorFor = CalendarDate{year, month, day};
    fCursor = DefaultCursor();
  }
  BView::MakeFocus(focus);
  // The window has moved its focus on before it tells the view that lost it.
  if (taking || !focus)
    Invalidate();
}

void PnCalView::WindowActivated(bool active)
{
  BView::WindowActivated(active);
  // The ring shows only in the active window.
  if (IsFocus())
    Invalidate();
}

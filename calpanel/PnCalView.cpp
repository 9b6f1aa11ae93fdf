/*
 * Builds one month panel from a header strip and a day grid, and keeps its spoken label and
 * holiday tool tip in step with the shown month. The header is a child view, while the grid is an
 * object the panel owns and calls itself; both are handed the panel. Invalidate settles the cursor
 * before anything else, since Shown takes the month from it while the panel has the focus.
 */
#include "calpanel/PnCalView.h"

#include <Font.h>

#include <string>

#include "calendar/YYMMDD.h"
#include "calpanel/CalendarFont.h"
#include "calpanel/DaysView.h"
#include "calpanel/JapaneseHolidays.h"
#include "calpanel/PanelSizing.h"
#include "calpanel/ShownMonth.h"
#include "calpanel/TimerView.h"

PnCalView::PnCalView(BRect frame, long offset)
    : BView(frame, nullptr, B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE),
      offset(static_cast<int32>(offset))
{
  const BFont calendarFont = CalendarBoldFont();
  SetFont(&calendarFont, B_FONT_ALL);
  margin = panelMargin;
  backgroundColor = rgb_color{128, 255, 128, 0};
  SetViewColor(backgroundColor);

  BRect bounds = Bounds();
  // The header's frame is built from this height, so the sizes come first. A width of 120 takes
  // the second font size, as 140 is the first threshold above it.
  monthFontSize = GetFontSize(bounds.Width(), sizeThresh, monthFontSizeList);
  headerHeight = HeaderHeightFor(monthFontSize);

  header = new TimerView(BRect(0, 0, bounds.Width(), headerHeight), "Timer", this);
  AddChild(header);
  grid = std::make_unique<DaysView>(this);

  header->SetFont(&calendarFont, B_FONT_ALL);
  SetFont(&calendarFont, B_FONT_ALL);
}

PnCalView::~PnCalView() = default;

void PnCalView::Draw(BRect update)
{
  header->Draw(update);
  grid->Draw(update);
}

void PnCalView::Invalidate()
{
  SetViewColor(backgroundColor);
  SetHighColor(backgroundColor);
  FollowCurrentDate();
  // A listener hears the calendar as its month: "December 2026".
  const ShownMonth shown = Shown();
  const std::string spoken =
      SpokenMonth(static_cast<int32>(shown.year), static_cast<int32>(shown.month), dateJp);
  // The text is empty for a month outside 1 to 12; the earlier label then stays.
  if (!spoken.empty())
    SetAccessibleLabel(spoken.c_str());
  header->Invalidate();
  grid->Invalidate();
  UpdateToolTip();
}

ShownMonth PnCalView::Shown() const
{
  // Month 0 marks a cursor not yet placed; the offset then decides.
  if (IsFocus() && fCursor.month != 0)
    return ShownMonth{fCursor.month, fCursor.year};
  return ShownMonthAt(offset, month, year);
}

void PnCalView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
  fPointerInside = transit != B_EXITED_VIEW && transit != B_OUTSIDE_VIEW;
  // Kept so that Invalidate can name the right day when the month changes under a resting pointer.
  fPointer = where;
  UpdateToolTip();
  BView::MouseMoved(where, transit, dragMessage);
}

void PnCalView::UpdateToolTip()
{
  // Only days the calendar marks as holidays are named, in the calendar's language.
  const char* name = nullptr;
  const int day = fPointerInside && showHolidays ? grid->DayAt(fPointer) : 0;
  if (day > 0) {
    const ShownMonth shown = Shown();
    name = JapaneseHolidayName(static_cast<int>(shown.year), static_cast<int>(shown.month), day,
                               dateJp);
  }
  SetToolTip(name);
}

void PnCalView::FrameResized(float width, float height)
{
  (void)height;
  monthFontSize = GetFontSize(width, sizeThresh, monthFontSizeList);
  headerHeight = HeaderHeightFor(monthFontSize);
  header->ResizeTo(width, headerHeight);
  grid->Invalidate();
}

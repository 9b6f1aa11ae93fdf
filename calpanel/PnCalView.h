// One small month calendar of the week window: a header strip with the month (or
// today's date) above the weekday names and the month grid. The week window stacks
// three of them, for the months before, of and after the current date.
//
// A calendar takes the keyboard focus: a day cursor then moves with the arrow keys
// (Page Up and Page Down a month, into the months around), and Enter or a click on a
// day asks the window to show that day's week (kMsgShowDay). A screen reader reads the
// calendar as a table of its days (PnCalViewAccessible.cpp).
#pragma once

#include <memory>

#include <GraphicsDefs.h>
#include <View.h>

#include "calpanel/ShownMonth.h"
#include "calpanel/SpokenDates.h"

class DaysView;
class WrittenDays;
class TimerView;

class PnCalView : public BView {
public:
  // Sent to the window by Enter or a click on a day: show the week of "year", "month",
  // "day" (int32 each).
  static constexpr uint32 kMsgShowDay = 'cald';

  // offset: the shown month relative to the current date's month, -1, 0 or +1.
  PnCalView(BRect frame, long offset);
  ~PnCalView() override;

  void Draw(BRect update) override;
  void FrameResized(float width, float height) override;
  // A holiday's day names the holiday in a tool tip while the pointer rests on it.
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseDown(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void MakeFocus(bool focus = true) override;
  void WindowActivated(bool active) override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;
  int32 CountAccessibleParts(const accessible_path& path) const override;

  // The month the panel shows: the current date's month moved by offset, or, while the
  // panel has the focus, the month of the day cursor.
  ShownMonth Shown() const;
  // The day the cursor is on; the focused panel draws its ring there.
  CalendarDate Cursor() const { return fCursor; }
  // Puts the cursor on a day (of any month: the focused panel then shows that month).
  void MoveCursor(CalendarDate to);

  using BView::Invalidate;
  // Lays out and redraws the whole panel at once, inside the call; the caller holds
  // the window's lock.
  virtual void Invalidate();

  TimerView* Header() const { return header; }
  DaysView* Grid() const { return grid.get(); }

  // Shared by the header and the grid, which read and set them while they lay out.
  int32 offset;
  double margin = 4.0;
  float cellWidth = 0;
  float cellHeight = 0;
  float monthFontSize = 0;
  float daysFontSize = 0;
  float headerHeight = 0;
  rgb_color backgroundColor{128, 255, 128, 0};
  // The days to underline, those of the loaded year that hold writing; null for none.
  // The week window owns them.
  const WrittenDays* writtenDays = nullptr;

private:
  // The tool tip for the day under the pointer, after it moved or the month changed.
  void UpdateToolTip();
  // The cursor's day when the panel takes the focus: the current date in the current
  // month's panel, the same day of the month (or the month's last) in the others.
  CalendarDate DefaultCursor() const;
  // The cursor follows a change of the current date made elsewhere (a step).
  void FollowCurrentDate();
  // Asks the window to show the cursor's week.
  void ShowCursorsWeek();
  // The part of the accessible table that is the cell of a day of the shown month.
  int32 PartOfDay(int32 dayOfMonth) const;
  void DescribeCell(int32 cell, accessible_description* description) const;

  // Where the pointer is over the panel, while it is.
  bool fPointerInside = false;
  BPoint fPointer;
  TimerView* header = nullptr; // a child view: goes with the panel
  std::unique_ptr<DaysView> grid;
  CalendarDate fCursor;
  // The current date the cursor was placed for.
  CalendarDate fCursorFor;
};

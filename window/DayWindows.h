// Single-day windows, on both sides: the week window opens them (at most one a day;
// Expand on a day whose window is open brings it to the front) and closes them all,
// and a single-day window hands its day back when it closes on its own. While one is
// open, the day's week pane is read-only and shaded; however it closes, its text goes
// back into the pane when it was changed, and it never outlives the week it was
// opened on.
//
// Every hand-over locks the other window with a timeout and moves nothing without
// the lock (window/DayPanes), so the week window locking a single-day window while a
// single-day window locks the week window can never wait on each other for good.
#pragma once

#include <Rect.h>
#include <SupportDefs.h>

class PnTextView;
class PnWindow;

class DayWindows {
public:
  // window is the week window or a single-day window.
  explicit DayWindows(PnWindow& window) : fWindow(window) {}

  // The week window opens the window of the pane's day (ViewExpand).
  void Expand(PnTextView* textView);
  // The week window closes every single-day window, each after its day came back
  // (ViewShrinkAll). False when one of them could not be locked: it stays open with
  // its text, and the week must stay.
  bool ShrinkAll();
  // A single-day window hands its day back and closes (ViewShrink); when the week
  // window cannot take it (it is busy in an alert), the window beeps and stays open.
  void Shrink();
  // A single-day window's day goes back to the week and the application stops
  // counting it; false when the week window could not take it.
  bool HandDayBack();

  // The hand-overs of the day's text.
  void GetSingle(int32 day);
  bool PutSingle(int32 day);
  bool GetViewBack(int32 day);

  // Where the single-day window of a day goes: the width of the pane column, 50
  // pixels lower than the week window, cascading by 20 pixels a day.
  static BRect Frame(BRect weekBounds, BRect screen, int32 day);

private:
  // The application counts and lists its open diary windows.
  static void TellApplication(uint32 what, PnWindow* window);

  PnWindow& fWindow;
};

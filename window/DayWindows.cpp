/*
 * Moves a day's text between its week pane and a window of its own, keeping the week's dayWindows
 * slots and the application's list in step. Expand creates the window, whose constructor fetches
 * the text through GetSingle. It comes back by GetViewBack when the week closes its day windows,
 * or by PutSingle when a day window closes itself. On both ways back the text moves first, then
 * the slot is cleared, then the application is told, so a failed hand-over leaves the window open
 * and still listed.
 */
#include "window/DayWindows.h"

#include <string>

#include <Application.h>
#include <Message.h>
#include <OS.h>

#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "text/PnTextView.h"
#include "window/DayPanes.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearViews.h"

namespace {

// The day's header line without its line feed.
std::string DayTitle(int32 day)
{
  if (dateJp)
    return std::string(DateLabelJ[day], kDateLabelJKeyLength);
  return std::string(DateLabel[day], kDateLabelKeyLength);
}

} // namespace

BRect DayWindows::Frame(BRect weekBounds, BRect screen, int32 day)
{
  // A fifth of the screen is also the width of the calendar column. With screen.right 1000, week
  // bounds of 900 by 700 and day 3, the frame is 700 by 650 with its corner at (260, 130) on the
  // screen.
  const float q = screen.right / 5;
  BRect frame(0, 0, weekBounds.right - q, weekBounds.bottom - 50);
  frame.OffsetBy(q + 20 * day, 70 + 20 * day);
  return frame;
}

void DayWindows::TellApplication(uint32 what, PnWindow* window)
{
  if (be_app == nullptr)
    return;
  BMessage message(what);
  // The messenger is made from the window itself, so the window must still exist here: ShrinkAll
  // calls this before Quit, which deletes it.
  message.AddMessenger("window", BMessenger(nullptr, window));
  be_app->PostMessage(&message);
}

void DayWindows::Expand(PnTextView* textView)
{
  PnWindow& week = fWindow;
  if (week.kind != kWeekWindowKind || textView == nullptr)
    return;
  const int32 day = textView->dayIndex;
  // The day index alone is not enough: the view must be the very one in this week's pane, which
  // also makes the index valid for dayWindows.
  if (day < 0 || day > 6 || week.views[day] == nullptr || week.views[day]->textView != textView)
    return;
  if (PnWindow* open = week.dayWindows[day]) {
    if (open->Lock()) {
      open->Activate(true);
      open->Unlock();
    }
    return;
  }
  // In year mode the panes first take the week back from the year text.
  if (!week.Storage().weekEditable && !week.GetWeek())
    return;
  // Locked before the copy is taken, so that nothing can be typed into the pane that the new
  // window would not have.
  textView->MakeEditable(false);
  textView->SetViewColor(day_panes::kReadOnlyColor);
  textView->Invalidate();

  auto* window =
      new PnWindow(Frame(week.Bounds(), screenRect, day), DayTitle(day).c_str(), day, week.prefs);
  // The slot is filled before Show starts the window's own thread, so the window is on record
  // before it can handle a close.
  week.dayWindows[day] = window;
  TellApplication(kMsgDayWindowOpened, window);
  window->Show();
}

bool DayWindows::ShrinkAll()
{
  // One failure does not stop the loop: with days 1 and 4 open and day 4 busy, day 1 still closes
  // and the result is false.
  bool allClosed = true;
  for (int32 day = 0; day < 7; day++) {
    PnWindow* window = fWindow.dayWindows[day];
    if (window == nullptr)
      continue;
    // Held from the hand-over to the end: the window quits with the lock released.
    if (window->LockWithTimeout(day_panes::kHandOverWait) != B_OK) {
      allClosed = false;
      continue;
    }
    if (!GetViewBack(day)) {
      window->Unlock();
      allClosed = false;
      continue;
    }
    fWindow.dayWindows[day] = nullptr;
    TellApplication(kMsgDayWindowClosed, window);
    window->Quit();
  }
  return allClosed;
}

void DayWindows::Shrink()
{
  if (fWindow.kind == kWeekWindowKind)
    return;
  if (!HandDayBack()) {
    beep();
    return;
  }
  // Quit is called directly because QuitRequested would hand the day back a second time.
  fWindow.Quit();
}

bool DayWindows::HandDayBack()
{
  if (!PutSingle(fWindow.dayIndex))
    return false;
  TellApplication(kMsgDayWindowClosed, &fWindow);
  return true;
}

void DayWindows::GetSingle(int32 day)
{
  PnWindow* week = mainWindow;
  if (week == nullptr || fWindow.views[day] == nullptr || week->views[day] == nullptr)
    return;
  day_panes::CopyToSingle(week->views[day]->textView, fWindow.views[day]->textView);
}

bool DayWindows::PutSingle(int32 day)
{
  PnWindow* week = mainWindow;
  // False makes the callers keep the window open, as its text has nowhere to go.
  if (week == nullptr || fWindow.views[day] == nullptr)
    return false;
  // The week window's lock covers the pane and its record of this window alike.
  if (week->LockWithTimeout(day_panes::kHandOverWait) != B_OK)
    return false;
  const status_t status =
      day_panes::PutSingle(week, week->views[day]->textView, fWindow.views[day]->textView);
  // The week window forgets this window (with its lock held).
  if (status == B_OK && week->dayWindows[day] == &fWindow)
    week->dayWindows[day] = nullptr;
  week->Unlock();
  return status == B_OK;
}

// The week's side of the hand-over; a day without a window counts as success because its pane
// already holds the text.
bool DayWindows::GetViewBack(int32 day)
{
  PnWindow* window = fWindow.dayWindows[day];
  if (window == nullptr)
    return true;
  return day_panes::GetViewBack(window, window->views[day]->textView,
                                fWindow.views[day]->textView) == B_OK;
}

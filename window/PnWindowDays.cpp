// Single-day windows: opening them from the week window, closing them from either
// side, and the hand-over of the day's text between the two panes.
//
// Every hand-over locks the other window with a timeout and moves nothing without
// the lock (window/DayPanes), so the week window locking a single-day window while a
// single-day window locks the week window can never wait on each other for good.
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

BRect PnWindow::DayWindowFrame(BRect weekBounds, BRect screen, int32 day)
{
  const float q = screen.right / 5;
  BRect frame(0, 0, weekBounds.right - q, weekBounds.bottom - 50);
  frame.OffsetBy(q + 20 * day, 70 + 20 * day);
  return frame;
}

void PnWindow::TellApplication(uint32 what, PnWindow* window)
{
  if (be_app == nullptr)
    return;
  BMessage message(what);
  message.AddMessenger("window", BMessenger(nullptr, window));
  be_app->PostMessage(&message);
}

void PnWindow::ViewExpand(PnTextView* textView)
{
  if (kind != kWeekWindowKind || textView == nullptr)
    return;
  const int32 day = textView->dayIndex;
  if (day < 0 || day > 6 || views[day] == nullptr || views[day]->textView != textView)
    return;
  if (PnWindow* open = dayWindows[day]) {
    if (open->Lock()) {
      open->Activate(true);
      open->Unlock();
    }
    return;
  }
  // In year mode the panes first take the week back from the year text.
  if (!Storage().weekEditable && !GetWeek())
    return;
  textView->MakeEditable(false);
  textView->SetViewColor(day_panes::kReadOnlyColor);
  textView->Invalidate();

  auto* window =
      new PnWindow(DayWindowFrame(Bounds(), screenRect, day), DayTitle(day).c_str(), day, prefs);
  dayWindows[day] = window;
  TellApplication(kMsgDayWindowOpened, window);
  window->Show();
}

bool PnWindow::ViewShrinkAll()
{
  bool allClosed = true;
  for (int32 day = 0; day < 7; day++) {
    PnWindow* window = dayWindows[day];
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
    dayWindows[day] = nullptr;
    TellApplication(kMsgDayWindowClosed, window);
    window->Quit();
  }
  return allClosed;
}

void PnWindow::ViewShrink()
{
  if (kind == kWeekWindowKind)
    return;
  if (!HandDayBack()) {
    beep();
    return;
  }
  Quit();
}

bool PnWindow::HandDayBack()
{
  if (!PutSingle(dayIndex))
    return false;
  TellApplication(kMsgDayWindowClosed, this);
  return true;
}

void PnWindow::GetSingle(int32 day)
{
  PnWindow* week = mainWindow;
  if (week == nullptr || views[day] == nullptr || week->views[day] == nullptr)
    return;
  day_panes::CopyToSingle(week->views[day]->textView, views[day]->textView);
}

bool PnWindow::PutSingle(int32 day)
{
  PnWindow* week = mainWindow;
  if (week == nullptr || views[day] == nullptr)
    return false;
  // The week window's lock covers the pane and its record of this window alike.
  if (week->LockWithTimeout(day_panes::kHandOverWait) != B_OK)
    return false;
  const status_t status =
      day_panes::PutSingle(week, week->views[day]->textView, views[day]->textView);
  if (status == B_OK)
    week->DayWindowClosed(day, this);
  week->Unlock();
  return status == B_OK;
}

bool PnWindow::GetViewBack(int32 day)
{
  PnWindow* window = dayWindows[day];
  if (window == nullptr)
    return true;
  return day_panes::GetViewBack(window, window->views[day]->textView, views[day]->textView) == B_OK;
}

void PnWindow::DayWindowClosed(int32 day, PnWindow* window)
{
  if (dayWindows[day] == window)
    dayWindows[day] = nullptr;
}

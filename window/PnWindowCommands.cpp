// The diary window's commands: editing and styling the focused day pane, the layout
// and file commands, and the steps through weeks, months and years.
#include <AppDefs.h>
#include <Clipboard.h>
#include <InterfaceDefs.h>
#include <NodeMonitor.h>

#include "calendar/YYMMDD.h"
#include "text/EditMenu.h"
#include "text/PnTextView.h"
#include "text/StyleMenus.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearViews.h"
#include "yearwindow/AllYearsMessages.h"

namespace {

bool IsStyleCommand(uint32 what)
{
  switch (what) {
  case kMsgFontSize:
  case kMsgFontStyle:
  case kMsgColor:
  case kMsgTabWidth:
  case kMsgWordWrap:
  case kMsgAutoIndent:
    return true;
  default:
    return false;
  }
}

// The navigation step an extra shortcut stands for; 0 for none.
uint32 ShortcutStep(int32 key)
{
  switch (key) {
  case B_RIGHT_ARROW:
    return kMsgNextWeek;
  case B_LEFT_ARROW:
    return kMsgPreviousWeek;
  case B_UP_ARROW:
    return kMsgNextMonth;
  case B_DOWN_ARROW:
    return kMsgPreviousMonth;
  default:
    return 0;
  }
}

// Control+Space: back to the week of today.
constexpr uint32 kMsgToday = 'tday';

} // namespace

void PnWindow::MessageReceived(BMessage* message)
{
  switch (message->what) {
  case B_CUT:
  case B_COPY:
  case B_PASTE:
  case B_SELECT_ALL:
  case kMsgUndo:
    if (PnTextView* text = FocusedDayText())
      ApplyEditCommand(text, message);
    break;
  case kMsgMakeEditable:
    MakeWeekEditable();
    break;
  case kMsgLeaveWeekMode:
    HandEditingToYearText();
    break;
  case kMsgRestoreView:
    TilePanes(true);
    break;
  case B_NODE_MONITOR:
    YearFileEvent(message);
    break;
  case kMsgFoldConflictCopies:
    FoldConflictCopies();
    break;
  case kMsgMarkWrittenDays:
    ToggleWrittenDaysMark();
    break;
  case kMsgRevert:
    // Unsaved text is dropped only when the user says so.
    if (kind == kWeekWindowKind && (!HasUnsavedWork() || AskRevert(Storage().fileName.c_str())))
      Revert();
    break;
  case kMsgExportYear:
    if (kind == kWeekWindowKind)
      ExportYear();
    break;
  case kMsgShowMatch:
    if (kind == kWeekWindowKind)
      ShowMatch(message);
    break;
  case kMsgExpand:
    ViewExpand(FocusedDayText());
    break;
  case kMsgExpandAll:
    if (kind == kWeekWindowKind) {
      for (PnView* pane : views)
        ViewExpand(pane->textView);
    }
    break;
  case kMsgShrinkAll:
    if (kind == kWeekWindowKind)
      ViewShrinkAll();
    break;
  case kMsgShrink:
    ViewShrink();
    break;
  case kMsgPreviousWeek:
  case kMsgNextWeek:
  case kMsgPreviousMonth:
  case kMsgNextMonth:
  case kMsgPreviousYear:
  case kMsgNextYear:
    Navigate(message->what);
    break;
  case kMsgShortcut: {
    int32 key = 0;
    message->FindInt32("key", &key);
    if (const uint32 step = ShortcutStep(key))
      Navigate(step);
    else if (key == B_SPACE)
      Navigate(kMsgToday);
    break;
  }
  default:
    if (IsStyleCommand(message->what)) {
      if (PnTextView* text = FocusedDayText())
        ApplyStyleCommand(text, message);
      break;
    }
    BWindow::MessageReceived(message);
  }
}

void PnWindow::MakeWeekEditable()
{
  if (kind != kWeekWindowKind || Storage().weekEditable)
    return;
  GetWeek();
}

void PnWindow::Step(uint32 what)
{
  switch (what) {
  case kMsgPreviousWeek:
    day -= 7;
    break;
  case kMsgNextWeek:
    day += 7;
    break;
  case kMsgPreviousMonth:
    month -= 1;
    break;
  case kMsgNextMonth:
    month += 1;
    break;
  case kMsgPreviousYear:
    year -= 1;
    break;
  case kMsgNextYear:
    year += 1;
    break;
  case kMsgToday:
    year = thisYear;
    month = thisMonth;
    day = thisDay;
    break;
  }
}

void PnWindow::Navigate(uint32 what)
{
  if (kind != kWeekWindowKind)
    return;
  // The shown week goes back first; when it cannot, the date stays.
  if (!PutWeek())
    return;
  const int32 oldYear = year;
  const int32 oldMonth = month;
  const int32 oldDay = day;
  Step(what);
  NavigationTail(oldYear, oldMonth, oldDay);
}

void PnWindow::NavigationTail(int32 oldYear, int32 oldMonth, int32 oldDay)
{
  normalizeYMD();
  YearStorage& storage = Storage();
  if (year != storage.fileYear) {
    const int32 shownYear = storage.fileYear;
    // A year that could not be saved is not left: its changes would be lost.
    if (!PutFile()) {
      year = oldYear;
      month = oldMonth;
      day = oldDay;
      return;
    }
    storage.SetYear(year, dateJp);
    if (!GetFile()) {
      storage.SetYear(shownYear, dateJp);
      year = oldYear;
      month = oldMonth;
      day = oldDay;
      return;
    }
  }
  getLabels(year, month, day);
  GetWeek();
}

void PnWindow::Revert()
{
  if (!ViewShrinkAll() || !GetFile())
    return;
  // The changes are dropped as asked: their recovery record goes with them.
  YearSettled();
  NavigationTail(year, month, day);
}

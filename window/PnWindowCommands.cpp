// The diary window's commands: editing and styling the focused day pane, the layout
// and file commands; the steps through weeks, months and years go to WeekNavigation,
// the single-day windows' to DayWindows.
#include <AppDefs.h>
#include <Clipboard.h>
#include <InterfaceDefs.h>
#include <NodeMonitor.h>

#include "calendar/YYMMDD.h"
#include "calpanel/PnCalView.h"
#include "text/EditMenu.h"
#include "text/PnTextView.h"
#include "text/StyleMenus.h"
#include "window/OutsideChanges.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WeekFind.h"
#include "window/WeekNavigation.h"
#include "window/WindowGlobals.h"
#include "window/WrittenDaysMark.h"
#include "window/YearOutput.h"
#include "window/YearViews.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/PnFileWindow.h"
#include "yearwindow/PnFindWindow.h"

namespace {

// Lets the default branch of MessageReceived sort out the style commands. A style code missing
// from this list falls through to BWindow::MessageReceived and never reaches the focused pane.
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
  // Up goes forward a month and Down goes back. Space has no case because it jumps to today
  // instead of stepping; MessageReceived tests for it once this has returned 0.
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

} // namespace

// Runs in the window's own thread with the window locked, so handlers use the panes without
// locking them. Week windows and single-day windows share this switch: some cases test kind here,
// while ViewExpand, ViewShrink and MakeWeekEditable test it themselves.
void PnWindow::MessageReceived(BMessage* message)
{
  switch (message->what) {
  case B_CUT:
  case B_COPY:
  case B_PASTE:
  case B_SELECT_ALL:
  case kMsgUndo:
  case kMsgRedo:
    // Without a focused day pane the command is dropped.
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
    fOutside->YearFileEvent(message);
    break;
  case kMsgFoldConflictCopies:
    fOutside->FoldConflictCopies();
    break;
  case kMsgRestoredOverChange:
    fOutside->OutsideChangeSeen();
    break;
  case kMsgMarkWrittenDays:
    fWrittenDays->Toggle();
    break;
  case kMsgRevert:
    // Unsaved text is dropped only when the user says so.
    if (kind == kWeekWindowKind &&
        (!fOutside->HasUnsavedWork() || AskRevert(Storage().fileName.c_str())))
      Revert();
    break;
  case kMsgExportYear:
  case kMsgExportMarkdown:
    if (kind == kWeekWindowKind)
      fOutput->AskExport(message->what == kMsgExportYear ? ExportFormat::kHtml
                                                         : ExportFormat::kMarkdown);
    break;
  case kMsgExportChosen:
    if (kind == kWeekWindowKind)
      fOutput->ExportChosen(message);
    break;
  case kMsgPrintWeek:
    if (kind == kWeekWindowKind)
      fOutput->PrintWeek();
    break;
  case kMsgPrintYear:
    if (kind == kWeekWindowKind)
      fOutput->PrintYear();
    break;
  case kMsgPrintDone:
    fOutput->PrintDone(message);
    break;
  case PnFindWindow::kMsgFindInWeek:
    if (kind == kWeekWindowKind)
      fFind->Find(message);
    break;
  case kMsgShowYearFile:
    if (kind == kWeekWindowKind)
      ShowYearFile();
    break;
  case kMsgShowMatch:
    if (kind == kWeekWindowKind)
      fNavigation->ShowMatch(message);
    break;
  case PnCalView::kMsgShowDay:
    fNavigation->ShowDay(message);
    break;
  case kMsgExpand:
    // The focused pane may be null here; ViewExpand returns early on that.
    ViewExpand(FocusedDayText());
    break;
  case kMsgExpandAll:
    if (kind == kWeekWindowKind) {
      // A day whose window is already open is only brought to the front, so repeating the command
      // opens no second window for it.
      for (PnView* pane : views)
        ViewExpand(pane->textView);
    }
    break;
  case kMsgShrinkAll:
    if (kind == kWeekWindowKind)
      ViewShrinkAll();
    break;
  case kMsgShrink:
    // In a single-day window this can end in Quit, so nothing after the call may touch a member.
    ViewShrink();
    break;
  case kMsgPreviousWeek:
  case kMsgNextWeek:
  case kMsgPreviousMonth:
  case kMsgNextMonth:
  case kMsgPreviousYear:
  case kMsgNextYear:
    fNavigation->Navigate(message->what);
    break;
  case kMsgShortcut: {
    // Stays 0 when the message has no key, which matches neither a step nor the space bar, so
    // nothing happens.
    int32 key = 0;
    message->FindInt32("key", &key);
    if (const uint32 step = ShortcutStep(key))
      fNavigation->Navigate(step);
    else if (key == B_SPACE)
      fNavigation->Navigate(WeekNavigation::kMsgToday);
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
  // In week mode the panes hold the current text, so the year text is not fetched over it.
  if (kind != kWeekWindowKind || Storage().weekEditable)
    return;
  GetWeek();
}

void PnWindow::Revert()
{
  // The single-day windows must close first. If one cannot be locked, the file is not read, and
  // that window keeps its text beside an unchanged year.
  if (!ViewShrinkAll() || !GetFile())
    return;
  // The changes are dropped as asked: their recovery record goes with them.
  YearSettled();
  // The current date is passed as the old one, so the same week is shown again from the reloaded
  // text.
  fNavigation->NavigationTail(year, month, day);
}

void PnWindow::ShowYearFile()
{
  // The year file window runs in its own thread, so it is touched only under its lock.
  if (fileWindow == nullptr || !fileWindow->Lock())
    return;
  // Show and Hide calls are counted, so Show is called only on a hidden window.
  if (fileWindow->IsHidden())
    fileWindow->Show();
  fileWindow->Activate(true);
  fileWindow->Unlock();
}

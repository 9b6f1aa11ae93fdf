// The week window's year file and week operations, on its own views.
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WrittenDaysMark.h"
#include "window/YearViews.h"

namespace {

void PanesOf(PnView* const views[7], PnTextView* panes[7])
{
  for (int i = 0; i < 7; i++)
    panes[i] = views[i] != nullptr ? views[i]->textView : nullptr;
}

} // namespace

bool PnWindow::GetFile()
{
  const bool loaded = fYear->GetFile(fileText, *this);
  if (loaded)
    fWrittenDays->Refresh();
  return loaded;
}

bool PnWindow::PutFile()
{
  return fYear->PutFile(fileText, *this);
}

bool PnWindow::GetWeek()
{
  PnTextView* panes[7];
  PanesOf(views, panes);
  return fYear->GetWeek(fileText, panes, *this);
}

bool PnWindow::PutWeek()
{
  // The single-day windows' days come back first; one that cannot keeps the week.
  if (!ViewShrinkAll())
    return false;
  PnTextView* panes[7];
  PanesOf(views, panes);
  const bool written = fYear->PutWeek(fileText, panes, *this);
  if (written)
    fWrittenDays->Refresh();
  return written;
}

bool PnWindow::TakeYearAsSaved(StyledText* year)
{
  PnTextView* panes[7];
  PnWindow* locked[7];
  if (!LockRecoveryPanes(panes, locked))
    return false;
  const bool taken = fYear->MergedYear(fileText, panes, *this, year);
  UnlockDayWindows(locked);
  return taken;
}

#include "window/DayPanes.h"

#include <algorithm>

#include <Clipboard.h>
#include <Looper.h>

#include "text/PnTextView.h"

namespace day_panes {

const rgb_color kReadOnlyColor = {220, 255, 255, 0};
const rgb_color kEditableColor = {255, 255, 255, 0};

namespace {

// std::clamp requires low <= high, so high is raised to low when it is smaller: offset 5 with low
// 8 and high 3 gives 8.
int32 ClampTo(int32 offset, int32 low, int32 high)
{
  return std::clamp(offset, low, std::max(low, high));
}

// Holds another window's lock for the length of a hand-over, when it can be had.
class HandOverLock {
public:
  HandOverLock(BLooper* window, bigtime_t wait)
      : fWindow(window), fStatus(window->LockWithTimeout(wait))
  {
  }
  // Unlocks only what the constructor managed to lock, so a timed-out attempt leaves the other
  // window's lock count alone.
  ~HandOverLock()
  {
    if (fStatus == B_OK)
      fWindow->Unlock();
  }
  // A copy would unlock the window a second time.
  HandOverLock(const HandOverLock&) = delete;
  HandOverLock& operator=(const HandOverLock&) = delete;

  status_t Status() const { return fStatus; }

private:
  BLooper* fWindow;
  status_t fStatus;
};

} // namespace

void ForgetEdits(PnTextView* view)
{
  view->modified = false;
  view->undoKind = PnTextView::kUndoNothing;
  view->undoText.clear();
  view->deleteStart = view->deleteEnd = 0;
  view->insertStart = view->insertEnd = 0;
  // Typing right after a load is no replacement of the text the load removed.
  view->lastDeleteTime = 0;
}

void Transfer(PnTextView* from, int32 start, int32 end, PnTextView* to, int32 toStart, int32 toEnd,
              BClipboard* clipboard)
{
  // Each start is clamped before its end, which then cannot fall below it. In a text of 10, the
  // range 4 to 50 becomes 4 to 10, and 12 to 15 becomes the empty range at 10.
  start = ClampTo(start, 0, from->TextLength());
  end = ClampTo(end, start, from->TextLength());
  toStart = ClampTo(toStart, 0, to->TextLength());
  toEnd = ClampTo(toEnd, toStart, to->TextLength());
  // Pasting needs an editable view; the view keeps its state afterwards.
  const bool editable = to->IsEditable();
  to->MakeEditable(true);
  if (end > start) {
    // The source keeps its selection: copying out of it is no choice of the user's.
    int32 selectionStart = 0;
    int32 selectionEnd = 0;
    from->GetSelection(&selectionStart, &selectionEnd);
    from->Select(start, end);
    from->Copy(clipboard);
    from->Select(selectionStart, selectionEnd);
    // Paste replaces the selection, so selecting the target range first is what makes this a
    // replacement and not an insertion.
    to->Select(toStart, toEnd);
    to->Paste(clipboard);
  } else if (toEnd > toStart) {
    to->Delete(toStart, toEnd);
  }
  to->MakeEditable(editable);
}

void Load(PnTextView* from, int32 start, int32 end, PnTextView* to, BClipboard* clipboard)
{
  Transfer(from, start, end, to, 0, to->TextLength(), clipboard);
  // A day opens at its start, where the caret is: pasting it in left the view at its end.
  to->Select(0, 0);
  to->ScrollToSelection();
  ForgetEdits(to);
}

void CopyToSingle(PnTextView* weekPane, PnTextView* singlePane)
{
  BClipboard clipboard(kClipboardName, true);
  Load(weekPane, 0, weekPane->TextLength(), singlePane, &clipboard);
  singlePane->Invalidate();
}

void TakeBack(PnTextView* singlePane, PnTextView* weekPane)
{
  weekPane->MakeEditable(true);
  weekPane->SetViewColor(kEditableColor);
  // An unchanged pane is not copied, and the week pane then keeps its own text and modified flag.
  if (singlePane->modified) {
    BClipboard clipboard(kClipboardName, true);
    Load(singlePane, 0, singlePane->TextLength(), weekPane, &clipboard);
    // Load has just cleared this flag through ForgetEdits, so it must be set after the copy or the
    // change would not count.
    weekPane->modified = true;
    singlePane->modified = false;
  }
  weekPane->Invalidate();
}

status_t PutSingle(BLooper* weekWindow, PnTextView* weekPane, PnTextView* singlePane,
                   bigtime_t wait)
{
  HandOverLock lock(weekWindow, wait);
  if (lock.Status() != B_OK)
    return lock.Status();
  TakeBack(singlePane, weekPane);
  return B_OK;
}

status_t GetViewBack(BLooper* singleWindow, PnTextView* singlePane, PnTextView* weekPane,
                     bigtime_t wait)
{
  HandOverLock lock(singleWindow, wait);
  if (lock.Status() != B_OK)
    return lock.Status();
  TakeBack(singlePane, weekPane);
  return B_OK;
}

} // namespace day_panes

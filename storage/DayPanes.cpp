#include "storage/DayPanes.h"

#include "text/PnTextView.h"

namespace day_panes {

const rgb_color kReadOnlyColor = {220, 255, 255, 0};
const rgb_color kEditableColor = {255, 255, 255, 0};

void ForgetEdits(PnTextView* view)
{
  view->modified = false;
  view->undoKind = 2;
  view->undoText.clear();
  view->deleteStart = view->deleteEnd = 0;
  view->insertStart = view->insertEnd = 0;
  // Typing right after a load is no replacement of the text the load removed.
  view->lastDeleteTime = 0;
}

void Load(const PnTextView* from, int32 start, int32 end, PnTextView* to)
{
  const int32 length = from->TextLength();
  start = start < 0 ? 0 : (start > length ? length : start);
  end = end < start ? start : (end > length ? length : end);
  // An empty range copies nothing, so the pane comes out empty.
  text_run_array* runs = end > start ? from->RunArray(start, end) : nullptr;
  to->SetText(from->Text() + start, end - start, runs);
  BTextView::FreeRunArray(runs);
  ForgetEdits(to);
}

void CopyToSingle(const PnTextView* weekPane, PnTextView* singlePane)
{
  Load(weekPane, 0, weekPane->TextLength(), singlePane);
  singlePane->Invalidate();
}

void TakeBack(PnTextView* singlePane, PnTextView* weekPane)
{
  weekPane->MakeEditable(true);
  weekPane->SetViewColor(kEditableColor);
  if (singlePane->modified) {
    Load(singlePane, 0, singlePane->TextLength(), weekPane);
    weekPane->modified = true;
    singlePane->modified = false;
  }
  weekPane->Invalidate();
}

} // namespace day_panes

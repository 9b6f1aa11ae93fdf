// Cut, Copy and Paste of BTextView, and the desktop's selection that selecting sets and
// a middle click pastes: the selected text and its runs travel together.
#include "TextView.h"

#include "TextDocument.h"

#include <Clipboard.h>
#include <Message.h>

#include <algorithm>

BClipboard* BTextView::SystemClipboard()
{
  return be_clipboard;
}

void BTextView::Cut(BClipboard* clipboard)
{
  if (!fEditable)
    return;
  Copy(clipboard);
  Delete();
  ScrollToSelection();
}

BClipboard* BTextView::SelectionClipboard()
{
  static BClipboard selection("primary");
  return &selection;
}

void BTextView::Copy(BClipboard* clipboard)
{
  CopyRange(clipboard, fDocument->SelectionStart(), fDocument->SelectionEnd());
}

void BTextView::PublishSelection()
{
  CopyRange(SelectionClipboard(), fDocument->SelectionStart(), fDocument->SelectionEnd());
}

void BTextView::CopyRange(BClipboard* clipboard, int32 start, int32 end)
{
  if (start >= end || clipboard == nullptr || !clipboard->Lock())
    return;
  clipboard->Clear();
  BMessage* data = clipboard->Data();
  if (data != nullptr) {
    AddTransferData(data, start, end);
    clipboard->Commit();
  }
  clipboard->Unlock();
}

bool BTextView::AcceptsPaste(BClipboard* clipboard)
{
  if (!fEditable || clipboard == nullptr || !clipboard->Lock())
    return false;
  std::string text;
  bool accepts = ReadTransferData(clipboard->Data(), &text, nullptr);
  clipboard->Unlock();
  return accepts;
}

void BTextView::Paste(BClipboard* clipboard)
{
  if (!fEditable || clipboard == nullptr || !clipboard->Lock())
    return;
  std::string text;
  std::unique_ptr<text_run_array> runs;
  bool found = ReadTransferData(clipboard->Data(), &text, &runs);
  clipboard->Unlock();
  if (!found)
    return;
  fDocument->ReplaceSelection(text.data(), static_cast<int32>(text.size()), runs.get());
  ScrollToSelection();
}

void BTextView::PasteSelection(BPoint where)
{
  // Refused like any other paste by a view that takes no typing.
  BClipboard* selection = SelectionClipboard();
  if (!fEditable || !selection->Lock())
    return;
  std::string text;
  std::unique_ptr<text_run_array> runs;
  bool found = ReadTransferData(selection->Data(), &text, &runs);
  selection->Unlock();
  if (!found)
    return;
  // At the pointer, whatever is selected; the caret follows what came in.
  int32 offset = OffsetAt(where);
  Insert(offset, text.data(), static_cast<int32>(text.size()), runs.get());
  int32 end = std::min(offset + static_cast<int32>(text.size()), TextLength());
  Select(end, end);
  fAnchor = fAnchorEnd = end;
  ScrollToSelection();
}

// Cut, Copy and Paste of BTextView: the selection's text and runs travel together.
#include "TextView.h"

#include "TextDocument.h"

#include <Clipboard.h>
#include <Message.h>

BClipboard* BTextView::SystemClipboard()
{
  return be_clipboard;
}

void BTextView::Cut(BClipboard* clipboard)
{
  if (!editable_)
    return;
  Copy(clipboard);
  Delete();
  ScrollToSelection();
}

void BTextView::Copy(BClipboard* clipboard)
{
  int32 start = document_->SelectionStart();
  int32 end = document_->SelectionEnd();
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
  if (!editable_ || clipboard == nullptr || !clipboard->Lock())
    return false;
  std::string text;
  bool accepts = ReadTransferData(clipboard->Data(), &text, nullptr);
  clipboard->Unlock();
  return accepts;
}

void BTextView::Paste(BClipboard* clipboard)
{
  if (!editable_ || clipboard == nullptr || !clipboard->Lock())
    return;
  std::string text;
  std::unique_ptr<text_run_array> runs;
  bool found = ReadTransferData(clipboard->Data(), &text, &runs);
  clipboard->Unlock();
  if (!found)
    return;
  document_->ReplaceSelection(text.data(), static_cast<int32>(text.size()), runs.get());
  ScrollToSelection();
}

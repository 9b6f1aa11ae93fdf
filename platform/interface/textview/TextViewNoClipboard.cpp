// Cut, Copy and Paste while the kit has no clipboard yet: they do nothing.
#include "TextView.h"

BClipboard* BTextView::SystemClipboard()
{
  return nullptr;
}

void BTextView::Cut(BClipboard*) {}
void BTextView::Copy(BClipboard*) {}
void BTextView::Paste(BClipboard*) {}
bool BTextView::AcceptsPaste(BClipboard*)
{
  return false;
}

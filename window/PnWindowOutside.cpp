// The week window and another program's changes to the loaded year file: a change seen
// while nothing is unsaved reloads the year quietly; one seen while the diary has
// changes of its own asks whose version stays, and neither is lost.
#include <algorithm>

#include <NodeMonitor.h>

#include "storage/ConflictCopies.h"
#include "storage/StyleCompanion.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearFileWatch.h"
#include "window/YearViews.h"

void PnWindow::WatchYearFile()
{
  if (fWatch == nullptr)
    fWatch = std::make_unique<YearFileWatch>(BMessenger(this));
  const YearStorage& storage = Storage();
  fWatch->Watch(storage.dataPath, storage.fileName);
}

void PnWindow::YearFileEvent(BMessage* message)
{
  if (fWatch == nullptr)
    return;
  const char* name = nullptr;
  std::string original;
  if (message->FindString("name", &name) == B_OK && ConflictCopyOf(name, &original)) {
    FoldConflictCopies();
    return;
  }
  if (name != nullptr && name == StyleCompanionName(Storage().fileName)) {
    CompanionEvent();
    return;
  }
  if (!fWatch->Concerns(message))
    return;
  // A file renamed over the old one is a new node: it is the one to watch now.
  WatchYearFile();
  OutsideChangeSeen();
}

bool PnWindow::HasUnsavedWork() const
{
  // An open single-day window may hold changes the week does not see without its lock.
  for (const PnWindow* window : dayWindows) {
    if (window != nullptr)
      return true;
  }
  for (const PnView* pane : views) {
    if (pane != nullptr && pane->textView->modified)
      return true;
  }
  return fYear->HasUnsavedChanges(fileText);
}

void PnWindow::OutsideChangeSeen()
{
  YearStorage& storage = Storage();
  if (!storage.ChangedOnDisk())
    return; // the diary's own save, or nothing that matters
  const YearFileIdentity onDisk =
      YearFileIdentityOf(storage.dataPath.c_str(), storage.fileName.c_str());
  // A change is asked about once; one the user put off is asked about at the next save.
  if (onDisk == fAskedAbout)
    return;
  if (!HasUnsavedWork()) {
    ReloadKeepingCaret();
    return;
  }
  // With a base, another machine's version is merged by day: nothing to ask.
  if (MergeArrivedVersion())
    return;
  fAskedAbout = onDisk;
  switch (AskKeepMine(storage.fileName.c_str())) {
  case OutsideAnswer::kKeepMine:
    if (PutWeek())
      fYear->SaveYear(fileText, *this);
    break;
  case OutsideAnswer::kLoadTheirs:
    if (AskDropChanges(storage.fileName.c_str()))
      ReloadKeepingCaret();
    break;
  case OutsideAnswer::kCancel:
    break;
  }
}

namespace {

// Offset clamped into the text, on the start of a character.
int32 CaretIn(const PnTextView* text, int32 offset)
{
  offset = std::clamp(offset, int32(0), text->TextLength());
  while (offset > 0 && offset < text->TextLength() &&
         (static_cast<unsigned char>(text->ByteAt(offset)) & 0xC0) == 0x80)
    offset--;
  return offset;
}

} // namespace

PnWindow::FocusedCaret PnWindow::TakeFocusedCaret() const
{
  FocusedCaret caret;
  if (PnTextView* focused = FocusedDayText()) {
    caret.day = focused->dayIndex;
    focused->GetSelection(&caret.start, &caret.end);
  }
  return caret;
}

void PnWindow::RestoreFocusedCaret(const FocusedCaret& caret)
{
  if (caret.day < 0 || caret.day > 6 || views[caret.day] == nullptr)
    return;
  PnTextView* pane = views[caret.day]->textView;
  pane->Select(CaretIn(pane, caret.start), CaretIn(pane, caret.end));
  pane->MakeFocus(true);
}

void PnWindow::ReloadKeepingCaret()
{
  const FocusedCaret caret = TakeFocusedCaret();
  Revert();
  RestoreFocusedCaret(caret);
}

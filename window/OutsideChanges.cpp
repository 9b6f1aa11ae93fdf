#include "window/OutsideChanges.h"

#include <algorithm>

#include <Message.h>
#include <Messenger.h>

#include "storage/ConflictCopies.h"
#include "storage/StyleCompanion.h"
#include "text/PnTextView.h"
#include "window/DayMerges.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearFileWatch.h"
#include "window/YearViews.h"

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

OutsideChanges::OutsideChanges(PnWindow& window)
    : fWindow(window), fDayMerges(std::make_unique<DayMerges>(window, *this))
{
}

OutsideChanges::~OutsideChanges() = default;

void OutsideChanges::WatchYearFile()
{
  if (fWatch == nullptr)
    fWatch = std::make_unique<YearFileWatch>(BMessenger(&fWindow));
  const YearStorage& storage = fWindow.Storage();
  fWatch->Watch(storage.dataPath, storage.fileName);
  // Conflict copies left while the diary was not running are merged once it shows.
  if (!fCopiesFoldedAtStart && fWindow.kind == kWeekWindowKind) {
    fCopiesFoldedAtStart = true;
    fWindow.PostMessage(kMsgFoldConflictCopies);
  }
}

void OutsideChanges::FoldConflictCopies()
{
  fDayMerges->FoldConflictCopies();
}

void OutsideChanges::StopWatching()
{
  fWatch.reset();
}

void OutsideChanges::YearFileEvent(BMessage* message)
{
  if (fWatch == nullptr)
    return;
  const char* name = nullptr;
  std::string original;
  if (message->FindString("name", &name) == B_OK && ConflictCopyOf(name, &original)) {
    fDayMerges->FoldConflictCopies();
    return;
  }
  if (name != nullptr && name == StyleCompanionName(fWindow.Storage().fileName)) {
    fDayMerges->CompanionEvent();
    return;
  }
  if (!fWatch->Concerns(message))
    return;
  // A file renamed over the old one is a new node: it is the one to watch now.
  WatchYearFile();
  OutsideChangeSeen();
}

bool OutsideChanges::HasUnsavedWork() const
{
  // An open single-day window may hold changes the week does not see without its lock.
  for (const PnWindow* window : fWindow.dayWindows) {
    if (window != nullptr)
      return true;
  }
  for (const PnView* pane : fWindow.views) {
    if (pane != nullptr && pane->textView->modified)
      return true;
  }
  return fWindow.fYear->HasUnsavedChanges(fWindow.fileText);
}

void OutsideChanges::OutsideChangeSeen()
{
  YearStorage& storage = fWindow.Storage();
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
  if (fDayMerges->MergeArrivedVersion())
    return;
  fAskedAbout = onDisk;
  switch (fWindow.AskKeepMine(storage.fileName.c_str())) {
  case OutsideAnswer::kKeepMine:
    if (fWindow.PutWeek())
      fWindow.fYear->SaveYear(fWindow.fileText, fWindow);
    break;
  case OutsideAnswer::kLoadTheirs:
    if (fWindow.AskDropChanges(storage.fileName.c_str()))
      ReloadKeepingCaret();
    break;
  case OutsideAnswer::kCancel:
    break;
  }
}

OutsideChanges::FocusedCaret OutsideChanges::TakeFocusedCaret() const
{
  FocusedCaret caret;
  if (PnTextView* focused = fWindow.FocusedDayText()) {
    caret.day = focused->dayIndex;
    focused->GetSelection(&caret.start, &caret.end);
  }
  return caret;
}

void OutsideChanges::RestoreFocusedCaret(const FocusedCaret& caret)
{
  if (caret.day < 0 || caret.day > 6 || fWindow.views[caret.day] == nullptr)
    return;
  PnTextView* pane = fWindow.views[caret.day]->textView;
  pane->Select(CaretIn(pane, caret.start), CaretIn(pane, caret.end));
  pane->MakeFocus(true);
}

void OutsideChanges::ReloadKeepingCaret()
{
  const FocusedCaret caret = TakeFocusedCaret();
  fWindow.Revert();
  RestoreFocusedCaret(caret);
}

// The week window's recovery record: taking it from the pulse while something is
// unsaved, writing it at once when the session ends, removing it once the year's
// changes are settled, and bringing a record back in at start.
#include <memory>
#include <string>

#include <InterfaceDefs.h>
#include <OS.h>
#include <Translation.h>
#include <View.h>

#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "storage/RecoveryFile.h"
#include "text/PnTextView.h"
#include "window/DayPanes.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/RecoverySchedule.h"
#include "window/RecoverySnapshot.h"
#include "window/RecoveryWriter.h"
#include "window/WindowGlobals.h"
#include "window/YearViews.h"

namespace {

// An empty view that only passes the window's pulse on to the recovery record.
class RecoveryPulse : public BView {
public:
  RecoveryPulse() : BView(BRect(0, 0, 0, 0), "recoverypulse", B_FOLLOW_NONE, B_PULSE_NEEDED)
  {
    SetViewColor(B_TRANSPARENT_COLOR);
  }
  void Pulse() override
  {
    if (auto* window = dynamic_cast<PnWindow*>(Window()))
      window->RecoveryTick();
  }
};

} // namespace

void PnWindow::StartRecovery()
{
  if (Storage().dataPath.empty())
    return;
  fRecoveryWriter = std::make_unique<RecoveryWriter>(Storage().dataPath);
  fRecoverySchedule = std::make_unique<RecoverySchedule>();
  AddChild(new RecoveryPulse());
}

bool PnWindow::LockRecoveryPanes(PnTextView* panes[7], PnWindow* locked[7])
{
  for (int i = 0; i < 7; i++) {
    panes[i] = views[i] != nullptr ? views[i]->textView : nullptr;
    locked[i] = nullptr;
    PnWindow* single = dayWindows[i];
    if (single == nullptr)
      continue;
    // A single-day window may be waiting for this one: never wait for it.
    if (single->LockWithTimeout(0) != B_OK) {
      for (int j = 0; j < i; j++) {
        if (locked[j] != nullptr)
          locked[j]->Unlock();
      }
      return false;
    }
    locked[i] = single;
    if (single->views[i] != nullptr && single->views[i]->textView->modified)
      panes[i] = single->views[i]->textView;
  }
  return true;
}

bool PnWindow::TakeRecoveryRecord(PendingRecord* record, bool* unsaved, bool* taken)
{
  PnTextView* panes[7];
  PnWindow* locked[7];
  if (!LockRecoveryPanes(panes, locked))
    return false;
  *unsaved = fYear->storage.yearModified;
  for (PnTextView* pane : panes)
    *unsaved = *unsaved || (pane != nullptr && pane->modified);
  *taken = false;
  if (LockYearWindow()) {
    *unsaved = *unsaved || fileText->modified;
    UnlockYearWindow();
    *taken = *unsaved && TakeRecoverySnapshot(*fYear, fileText, panes, *this, record);
  }
  UnlockDayWindows(locked);
  return true;
}

void PnWindow::UnlockDayWindows(PnWindow* const locked[7])
{
  for (int i = 0; i < 7; i++) {
    if (locked[i] != nullptr)
      locked[i]->Unlock();
  }
}

void PnWindow::RecoveryTick()
{
  if (fRecoveryWriter == nullptr)
    return;
  const uint64 edits = PnTextView::EditCount();
  if (!fRecoverySchedule->Due(edits, system_time()))
    return;
  PendingRecord record;
  bool unsaved = false;
  bool taken = false;
  if (!TakeRecoveryRecord(&record, &unsaved, &taken))
    return; // the next tick tries again
  if (!unsaved) {
    NothingUnsaved();
    fRecoverySchedule->Taken(edits);
    return;
  }
  if (!taken)
    return;
  fRecoverySchedule->Taken(edits);
  fRecoveryWriter->Submit(std::move(record));
}

bool PnWindow::WriteRecoveryNow()
{
  if (fRecoveryWriter == nullptr)
    return false;
  PendingRecord record;
  bool unsaved = false;
  bool taken = false;
  if (!TakeRecoveryRecord(&record, &unsaved, &taken))
    return false;
  if (!unsaved) {
    NothingUnsaved();
    return true;
  }
  return taken && fRecoveryWriter->WriteNow(std::move(record)) == B_OK;
}

void PnWindow::YearSettled()
{
  if (fRecoveryWriter != nullptr)
    fRecoveryWriter->Remove();
  if (fRecoverySchedule != nullptr)
    fRecoverySchedule->Taken(PnTextView::EditCount());
}

void PnWindow::NothingUnsaved()
{
  // Only a record this diary wrote: one it found at the start is not its to remove.
  if (fRecoveryWriter != nullptr && fRecoveryWriter->HasRecord())
    fRecoveryWriter->Remove();
}

SaveAnswer PnWindow::AskSaveChanges()
{
  WriteRecoveryNow();
  return StorageHost::AskSaveChanges();
}

bool PnWindow::RecoveryPending() const
{
  return fRecoverySchedule != nullptr && fRecoverySchedule->TakenCount() != PnTextView::EditCount();
}

void PnWindow::FlushRecovery()
{
  if (fRecoveryWriter != nullptr)
    fRecoveryWriter->Flush();
}

bool PnWindow::RestoreRecord(const RecoveryRecord& record)
{
  year = record.year;
  month = record.month;
  day = record.day;
  normalizeYMD();
  getLabels(year, month, day);
  Storage().SetYear(year, dateJp);
  if (Storage().fileName != record.fileName) {
    const std::string text =
        FormattedText(Translated("The changes of \"%s\" belong to the other date language; they "
                                 "are kept in \"%s\" until the diary uses it again."),
                      record.fileName.c_str(), RecoveryFile::kName);
    Alert(text.c_str(), Translated("OK"));
    getToday();
    getLabels(year, month, day);
    Storage().SetYear(year, dateJp);
    GetFile();
    GetWeek();
    return false;
  }
  GetFile();
  const std::unique_ptr<text_run_array> runs = RecoveryFile::Runs(record);
  if (LockYearWindow()) {
    fileText->SetText(record.text.data(), static_cast<int32>(record.text.size()), runs.get());
    day_panes::ForgetEdits(fileText);
    fileText->modified = false;
    UnlockYearWindow();
  }
  GetWeek();
  // Unsaved until the person saves them: a step or Quit asks as usual.
  Storage().yearModified = true;
  // What the record holds was made from a year file that may be gone by now.
  Storage().ForgetBase();
  // Another program wrote the year file after the record's changes began: they do not
  // go over its version without the question (Keep Mine keeps that version beside).
  if (record.base.has_value() && *record.base != Storage().KnownFile()) {
    Storage().KnowFileAs(*record.base);
    PostMessage(kMsgRestoredOverChange);
  }
  return true;
}

#include "window/YearViews.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Clipboard.h>

#include "text/PnTextView.h"
#include "window/DayPanes.h"
#include "window/StorageHost.h"

namespace {

class YearWindowLock {
public:
  explicit YearWindowLock(StorageHost& host) : fHost(host), fLocked(host.LockYearWindow()) {}
  ~YearWindowLock()
  {
    if (fLocked)
      fHost.UnlockYearWindow();
  }
  YearWindowLock(const YearWindowLock&) = delete;
  YearWindowLock& operator=(const YearWindowLock&) = delete;

  bool Locked() const { return fLocked; }

private:
  StorageHost& fHost;
  bool fLocked;
};

std::string_view TextOf(const PnTextView* view)
{
  return std::string_view(view->Text(), static_cast<size_t>(view->TextLength()));
}

} // namespace

YearViews::YearViews(const BFont& defaultFont) : storage(defaultFont) {}

bool YearViews::HasUnsavedChanges(const PnTextView* fileText) const
{
  // Days written back, or the year text edited directly in year mode.
  return storage.yearModified || fileText->modified;
}

bool YearViews::GetFile(PnTextView* fileText, StorageHost& host)
{
  {
    YearWindowLock lock(host);
    if (!lock.Locked())
      return false;
    LoadedYear year = storage.Load();
    fileText->SetStylable(true);
    if (!year.alert.empty())
      host.Alert(year.alert.c_str(), year.alertButton.c_str());
    fileText->SetText(std::move(year.text), year.runs.get());
    day_panes::ForgetEdits(fileText);
    fileText->MakeEditable(false);
    fileText->SetViewColor(day_panes::kReadOnlyColor);
    fileText->Invalidate();
  }
  host.YearLoaded(storage.fileName.c_str());
  return true;
}

bool YearViews::PutFile(PnTextView* fileText, StorageHost& host)
{
  if (!HasUnsavedChanges(fileText))
    return true;
  switch (host.AskSaveChanges()) {
  case SaveAnswer::kDiscard:
    host.YearSettled();
    return true; // "No": the changes stay unsaved, as asked
  case SaveAnswer::kCancel:
    return false; // everything stays as it was
  case SaveAnswer::kSave:
    break;
  }
  // Seen here when no monitor told (a network folder, a file system without events).
  if (storage.ChangedOnDisk()) {
    switch (host.AskKeepMine(storage.fileName.c_str())) {
    case OutsideAnswer::kLoadTheirs:
      return host.AskDropChanges(storage.fileName.c_str()); // dropped: theirs stays on disk
    case OutsideAnswer::kCancel:
      return false;
    case OutsideAnswer::kKeepMine:
      break;
    }
  }
  return SaveYear(fileText, host);
}

bool YearViews::SaveYear(PnTextView* fileText, StorageHost& host)
{
  std::string failure;
  if (storage.ChangedOnDisk()) {
    std::string copyName;
    if (storage.KeepOutsideVersion(&copyName, &failure) != B_OK) {
      host.Alert(failure.c_str(), "OK");
      return false;
    }
    if (!copyName.empty()) {
      const std::string kept = "The other program's version of " + storage.fileName +
                               " is kept beside it as " + copyName + ".";
      host.Alert(kept.c_str(), "OK");
    }
  }
  std::string text;
  std::unique_ptr<text_run_array> runs;
  {
    YearWindowLock lock(host);
    if (!lock.Locked()) {
      const std::string busy = "Could not save the diary file \"" + storage.fileName +
                               "\": the year file window is busy.";
      host.Alert(busy.c_str(), "OK");
      return false;
    }
    text.assign(TextOf(fileText));
    runs.reset(fileText->RunArray(0, fileText->TextLength()));
  }
  if (storage.Save(text, runs.get(), &failure) != B_OK) {
    host.Alert(failure.c_str(), "OK");
    return false;
  }
  host.YearSettled();
  // Without the lock the year text keeps its changed flag: the next save asks again.
  YearWindowLock lock(host);
  if (lock.Locked())
    fileText->modified = false;
  return true;
}

bool YearViews::GetWeek(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host)
{
  YearWindowLock lock(host);
  if (!lock.Locked())
    return false;
  BClipboard clipboard(day_panes::kClipboardName, true);
  storage.LocateWeek(fileText->Text(), fileText->TextLength());
  for (int i = 0; i < 7; i++) {
    PnTextView* pane = panes[i];
    pane->MakeEditable(true);
    pane->SetViewColor(day_panes::kEditableColor);
    day_panes::Load(fileText, storage.dayStart[i], storage.dayEnd[i], pane, &clipboard);
    pane->Invalidate();
  }
  host.WeekShown();
  storage.weekEditable = true;
  host.WeekModeEntered();
  fileText->MakeEditable(false);
  fileText->SetViewColor(day_panes::kReadOnlyColor);
  fileText->Invalidate();
  return true;
}

bool YearViews::PutWeek(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host)
{
  YearWindowLock lock(host);
  if (!lock.Locked())
    return false;
  if (!storage.weekEditable) {
    // In year mode the year text may have moved under the offsets of the last
    // GetWeek; a pane changed anyway goes back where its day is now.
    storage.LocateWeek(fileText->Text(), fileText->TextLength());
  }
  bool changed[7] = {};
  bool anyChanged = false;
  for (int i = 0; i < 7; i++) {
    changed[i] = panes[i] != nullptr && panes[i]->modified;
    anyChanged = anyChanged || changed[i];
  }
  if (!anyChanged)
    return true;
  const std::vector<YearInsertion> repairs = storage.HeaderRepairs(TextOf(fileText), changed);
  for (const YearInsertion& repair : repairs) {
    fileText->Insert(repair.offset, repair.text.data(), static_cast<int32>(repair.text.size()),
                     &storage.defaultRun);
  }
  if (!repairs.empty())
    storage.LocateWeek(fileText->Text(), fileText->TextLength());
  BClipboard clipboard(day_panes::kClipboardName, true);
  // Saturday first: replacing a day never moves the days before it.
  for (int i = 6; i >= 0; i--) {
    PnTextView* pane = panes[i];
    if (pane == nullptr || !pane->modified)
      continue;
    int32 length = pane->TextLength();
    if (length == 0 || pane->ByteAt(length - 1) != '\n') {
      // The next day's header must start a line.
      pane->Insert(length, "\n", 1);
      length++;
    }
    int32 start = 0;
    int32 end = 0;
    storage.DayRange(i, fileText->TextLength(), &start, &end);
    day_panes::Transfer(pane, 0, length, fileText, start, end, &clipboard);
    storage.DayWritten(i, start, end, length);
    pane->modified = false;
  }
  return true;
}

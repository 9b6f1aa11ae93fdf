#include "window/YearViews.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Clipboard.h>
#include <Translation.h>

#include "calendar/WeekLabels.h"
#include "text/PnTextView.h"
#include "window/DayPanes.h"
#include "window/StorageHost.h"

namespace {

// Holds the year window's lock for one scope, so every early return gives it back. Locked() must
// be checked before the year text is touched.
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

// The view points into the text view's own buffer: use or copy it before the text changes or the
// lock goes.
std::string_view TextOf(const PnTextView* view)
{
  return std::string_view(view->Text(), static_cast<size_t>(view->TextLength()));
}

std::vector<text_run> RunsOf(const PnTextView* view)
{
  std::unique_ptr<text_run_array> runs(view->RunArray(0, view->TextLength()));
  if (runs == nullptr)
    return {};
  runs->runs.resize(static_cast<size_t>(runs->Count()));
  return std::move(runs->runs);
}

StyledText CopyOf(const PnTextView* view)
{
  return StyledText{std::string(TextOf(view)), RunsOf(view)};
}

#ifdef NDEBUG
bool sCheckMerges = false;
#else
bool sCheckMerges = true;
#endif

// The changed panes as the merge takes them; runs keeps their runs alive.
void ChangedDays(PnTextView* const panes[7], std::vector<text_run> runs[7],
                 std::optional<DayText> days[7])
{
  for (int i = 0; i < 7; i++) {
    if (panes[i] == nullptr || !panes[i]->modified)
      continue;
    runs[i] = RunsOf(panes[i]);
    days[i] = DayText{TextOf(panes[i]), runs[i]};
  }
}

// Runs as the bytes see them: where the style changes, over the bytes of the text.
std::vector<text_run> Styling(std::vector<text_run> runs, int32 textLength)
{
  std::vector<text_run> styling;
  for (text_run& run : runs) {
    if (run.offset >= textLength)
      break;
    if (!styling.empty() && styling.back().font == run.font && styling.back().color == run.color)
      continue;
    styling.push_back(std::move(run));
  }
  return styling;
}

// PutWeek left the year text as expected, or the two ways of writing the week back
// have drifted apart: the recovery record and the export would then not be what a
// save writes.
void CheckMerge(const MergedWeek& expected, const PnTextView* fileText, const YearStorage& storage)
{
  const char* differs = nullptr;
  if (TextOf(fileText) != expected.year.text) {
    differs = "text";
  } else if (Styling(RunsOf(fileText), fileText->TextLength()) !=
             Styling(expected.year.runs, fileText->TextLength())) {
    differs = "runs";
  } else {
    for (int i = 0; i < 7; i++) {
      if (storage.dayStart[i] != expected.located.dayStart[i] ||
          storage.dayEnd[i] != expected.located.dayEnd[i])
        differs = "day offsets";
    }
  }
  if (differs == nullptr)
    return;
  std::fprintf(stderr, "PutWeek: the week went back into the year text unlike its merge (%s)\n",
               differs);
  std::abort();
}

} // namespace

void YearViews::CheckMerges(bool on)
{
  sCheckMerges = on;
}

bool YearViews::MergedYear(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host,
                           StyledText* year) const
{
  StyledText copy;
  {
    YearWindowLock lock(host);
    if (!lock.Locked())
      return false;
    copy = CopyOf(fileText);
  }
  std::vector<text_run> dayRuns[7];
  std::optional<DayText> days[7];
  ChangedDays(panes, dayRuns, days);
  *year = storage.MergeShownWeek(std::move(copy), days).year;
  return true;
}

YearViews::YearViews(const BFont& defaultFont) : storage(defaultFont) {}

bool YearViews::HasUnsavedChanges(const PnTextView* fileText) const
{
  // Days written back, or the year text edited directly in year mode.
  return storage.yearModified || fileText->modified;
}

bool YearViews::GetFile(PnTextView* fileText, StorageHost& host)
{
  std::string note;
  {
    YearWindowLock lock(host);
    if (!lock.Locked())
      return false;
    LoadedYear year = storage.Load();
    note = std::move(year.note);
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
  if (!note.empty())
    host.Note(note.c_str());
  return true;
}

bool YearViews::PutFile(PnTextView* fileText, StorageHost& host)
{
  if (!HasUnsavedChanges(fileText)) {
    host.NothingUnsaved();
    return true;
  }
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
      if (!host.AskDropChanges(storage.fileName.c_str()))
        return false; // kept: nothing written, nothing dropped
      // Dropped: theirs stays on disk, and no record of the dropped text is left.
      host.YearSettled();
      return true;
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
      host.Alert(failure.c_str(), Translated("OK"));
      return false;
    }
    if (!copyName.empty()) {
      const std::string kept =
          FormattedText(Translated("The other program's version of %s is kept beside it as %s."),
                        storage.fileName.c_str(), copyName.c_str());
      host.Alert(kept.c_str(), Translated("OK"));
    }
  }
  std::string text;
  std::unique_ptr<text_run_array> runs;
  {
    YearWindowLock lock(host);
    if (!lock.Locked()) {
      const std::string busy = FormattedText(
          Translated("Could not save the diary file \"%s\": the year file window is busy."),
          storage.fileName.c_str());
      host.Alert(busy.c_str(), Translated("OK"));
      return false;
    }
    text.assign(TextOf(fileText));
    runs.reset(fileText->RunArray(0, fileText->TextLength()));
  }
  if (storage.Save(text, runs.get(), &failure) != B_OK) {
    host.Alert(failure.c_str(), Translated("OK"));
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
  storage.LocateWeek(fileText->Text(), fileText->TextLength(), ShownWeekHeaders());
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
    storage.LocateWeekAgain(fileText->Text(), fileText->TextLength());
  }
  bool changed[7] = {};
  bool anyChanged = false;
  for (int i = 0; i < 7; i++) {
    changed[i] = panes[i] != nullptr && panes[i]->modified;
    anyChanged = anyChanged || changed[i];
  }
  if (!anyChanged)
    return true;
  std::optional<MergedWeek> expected;
  if (sCheckMerges) {
    std::vector<text_run> dayRuns[7];
    std::optional<DayText> days[7];
    ChangedDays(panes, dayRuns, days);
    expected = storage.MergeShownWeek(CopyOf(fileText), days);
  }
  const std::vector<YearInsertion> repairs = storage.HeaderRepairs(TextOf(fileText), changed);
  for (const YearInsertion& repair : repairs) {
    fileText->Insert(repair.offset, repair.text.data(), static_cast<int32>(repair.text.size()),
                     &storage.defaultRun);
  }
  if (!repairs.empty())
    storage.LocateWeekAgain(fileText->Text(), fileText->TextLength());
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
  if (expected.has_value())
    CheckMerge(*expected, fileText, storage);
  return true;
}

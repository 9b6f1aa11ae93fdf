// The week window and the loaded year's other versions: one that arrives (another
// machine's save, carried by a sync tool) while this diary has unsaved changes, and
// the conflict copies sync tools leave beside a year file. Both are merged by day
// (storage/DayMerge); a note, not a question, names the days that came from the other
// version. The copies are then kept aside in "kept-copies", never deleted.
#include "window/DayMerges.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <Translation.h>

#include "storage/ConflictCopies.h"
#include "storage/CopyMerge.h"
#include "storage/StyleCompanion.h"
#include "storage/YearStorage.h"
#include "storage/YearVersion.h"
#include "text/PnTextView.h"
#include "window/DayPanes.h"
#include "window/OutsideChanges.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WrittenDaysMark.h"
#include "window/YearViews.h"

namespace {

std::string Joined(const std::vector<std::string>& days)
{
  std::string text;
  for (const std::string& day : days)
    text += (text.empty() ? "" : ", ") + day;
  return text;
}

// "Taken from the other version: ... Both texts kept, marked: ..."
std::string DaysSaid(const ArrivedMerge& merged, const char* other)
{
  std::string text;
  if (!merged.taken.empty())
    text += FormattedText(Translated(" Taken from %s: %s."), other, Joined(merged.taken).c_str());
  if (!merged.both.empty())
    text += FormattedText(Translated(" Both texts kept, with a marked line between them: %s."),
                          Joined(merged.both).c_str());
  if (text.empty())
    text = FormattedText(Translated(" No day of %s differed."), other);
  return text;
}

} // namespace

DayMerges::DayMerges(PnWindow& window, OutsideChanges& outside) : fWindow(window), fOutside(outside)
{
}

bool DayMerges::TakeYearText(StyledText* year)
{
  if (!fWindow.LockYearWindow())
    return false;
  year->text.assign(fWindow.fileText->Text(), static_cast<size_t>(fWindow.fileText->TextLength()));
  std::unique_ptr<text_run_array> runs(
      fWindow.fileText->RunArray(0, fWindow.fileText->TextLength()));
  year->runs.clear();
  if (runs != nullptr)
    year->runs.assign(runs->runs.begin(), runs->runs.begin() + runs->Count());
  fWindow.UnlockYearWindow();
  return true;
}

bool DayMerges::ShowMergedYear(const ArrivedMerge& merged)
{
  const OutsideChanges::FocusedCaret caret = fOutside.TakeFocusedCaret();
  if (!fWindow.LockYearWindow())
    return false;
  text_run_array runs(static_cast<int32>(merged.year.runs.size()));
  runs.runs = merged.year.runs;
  fWindow.fileText->SetText(merged.year.text.data(), static_cast<int32>(merged.year.text.size()),
                            runs.Count() > 0 ? &runs : nullptr);
  day_panes::ForgetEdits(fWindow.fileText);
  fWindow.fileText->MakeEditable(false);
  fWindow.fileText->SetViewColor(day_panes::kReadOnlyColor);
  fWindow.fileText->Invalidate();
  fWindow.UnlockYearWindow();
  fWindow.GetWeek();
  fWindow.fWrittenDays->Refresh();
  fOutside.RestoreFocusedCaret(caret);
  return true;
}

bool DayMerges::MergeArrivedVersion()
{
  YearStorage& storage = fWindow.Storage();
  if (!storage.BaseKnown() || !fWindow.PutWeek())
    return false;
  StyledText ours;
  ArrivedMerge merged;
  if (!TakeYearText(&ours) || storage.MergeArrived(std::move(ours), &merged) != B_OK)
    return false;
  ShowMergedYear(merged);
  std::string note =
      FormattedText(Translated("%s was changed elsewhere while you had unsaved changes; the two "
                               "were merged by day."),
                    storage.fileName.c_str()) +
      DaysSaid(merged, Translated("the other version"));
  if (merged.unsaved)
    note += Translated(" The merged year is not saved yet.");
  fWindow.Note(note.c_str());
  return true;
}

void DayMerges::CompanionEvent()
{
  // Styles that arrive after their text: a year with nothing unsaved takes them.
  YearStorage& storage = fWindow.Storage();
  if (storage.CompanionChangedOnDisk() && !fOutside.HasUnsavedWork())
    fOutside.ReloadKeepingCaret();
}

void DayMerges::FoldConflictCopies()
{
  YearStorage& storage = fWindow.Storage();
  if (storage.dataPath.empty())
    return;
  std::string said;
  std::vector<std::string> leftAlone;
  std::vector<std::string> yearsFolded;
  for (const ConflictCopy& copy : FindConflictCopies(storage.dataPath)) {
    int32 year = 0;
    bool japanese = false;
    if (!ParseYearFileName(copy.original, &year, &japanese))
      continue; // a companion's copy: kept aside below, with its year's copies
    if (!IsOwnRegularFile(storage.dataPath, copy.name)) {
      leftAlone.push_back(copy.name);
      continue;
    }
    ArrivedMerge merged;
    status_t status = B_OK;
    if (copy.original == storage.fileName) {
      const bool unsaved = fOutside.HasUnsavedWork();
      StyledText ours;
      if ((unsaved && !fWindow.PutWeek()) || !TakeYearText(&ours))
        continue; // tried again at the next event
      status = storage.MergeCopy(std::move(ours), copy.name, &merged);
      if (status == B_OK && merged.unsaved) {
        ShowMergedYear(merged);
        // Nothing of the user's was waiting: the merge goes to disk at once.
        if (!unsaved && !fWindow.fYear->SaveYear(fWindow.fileText, fWindow))
          continue;
      }
    } else {
      // Another year: merged into its file on disk.
      status = FoldIntoOtherYear(copy.name, year, japanese, &merged) ? B_OK : B_ERROR;
    }
    if (status != B_OK) {
      leftAlone.push_back(copy.name);
      continue;
    }
    std::string keptAs;
    const status_t kept = KeepConflictCopy(storage.dataPath, copy.name, &keptAs);
    said += FormattedText(Translated(" The conflict copy %s of %s was merged by day."),
                          copy.name.c_str(), copy.original.c_str()) +
            DaysSaid(merged, Translated("the copy")) +
            (kept == B_OK
                 ? FormattedText(Translated(" It is kept as %s."), keptAs.c_str())
                 : FormattedText(Translated(" It stays where it is (%s)."), status_text(kept)));
    yearsFolded.push_back(copy.original);
  }
  // The copies of the companions of the years just merged go aside with theirs.
  for (const ConflictCopy& copy : FindConflictCopies(storage.dataPath)) {
    std::string yearName;
    std::string keptAs;
    if (IsStyleCompanionName(copy.original, &yearName) &&
        std::find(yearsFolded.begin(), yearsFolded.end(), yearName) != yearsFolded.end() &&
        IsOwnRegularFile(storage.dataPath, copy.name))
      KeepConflictCopy(storage.dataPath, copy.name, &keptAs);
  }
  std::sort(leftAlone.begin(), leftAlone.end());
  leftAlone.erase(std::unique(leftAlone.begin(), leftAlone.end()), leftAlone.end());
  leftAlone.erase(std::remove_if(leftAlone.begin(), leftAlone.end(),
                                 [this](const std::string& name) {
                                   return std::find(fCopiesLeftAlone.begin(),
                                                    fCopiesLeftAlone.end(),
                                                    name) != fCopiesLeftAlone.end();
                                 }),
                  leftAlone.end());
  if (!leftAlone.empty()) {
    said +=
        FormattedText(Translated(" Left alone, not being a file of yours that can be read: %s."),
                      Joined(leftAlone).c_str());
    fCopiesLeftAlone.insert(fCopiesLeftAlone.end(), leftAlone.begin(), leftAlone.end());
  }
  if (!said.empty())
    fWindow.Note(said.substr(said.front() == ' ' ? 1 : 0).c_str());
}

bool DayMerges::FoldIntoOtherYear(const std::string& copyName, int32 year, bool japanese,
                                  ArrivedMerge* merged)
{
  // Its file alone: the days around New Year it shares with the loaded year are
  // reconciled when that year is next saved.
  YearStorage& storage = fWindow.Storage();
  return FoldCopyIntoFile(storage.dataPath, year, japanese, copyName, storage.Bases(),
                          storage.defaultRun.runs[0], merged) == B_OK;
}

/*
 * Turns unsaved edits into a recovery record in three steps. RecoverySchedule decides when one is
 * due, TakeRecoverySnapshot replays the pending day edits on copies of the year text and its runs,
 * and RecoveryWriter puts the result on disk. The window's tick must report back with Taken(), or
 * the edits stay pending. The window and writing threads share fWaiting, fWriting and fStopping
 * under fLock; fChanged signals both new work and a finished write.
 */
#include "window/RecoveryKeeper.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <RunArrayFlattener.h>

#include "calendar/YYMMDD.h"
#include "storage/DaySlices.h"
#include "text/PnTextView.h"
#include "window/StorageHost.h"
#include "window/YearViews.h"

namespace {

std::vector<text_run> RunsOf(const PnTextView* view)
{
  std::unique_ptr<text_run_array> runs(view->RunArray(0, view->TextLength()));
  if (runs == nullptr)
    return {};
  runs->runs.resize(static_cast<size_t>(runs->Count()));
  return std::move(runs->runs);
}

// [start, end) of the text the runs style now holds length bytes styled by inserted
// (offsets from the start of the new bytes); the text after it keeps its style.
void SpliceRuns(std::vector<text_run>* runs, int32 start, int32 end,
                const std::vector<text_run>& inserted, int32 length)
{
  // With runs at 0, 10 and 30, replacing [10, 20) by 4 bytes keeps 0, adds the inserted runs from
  // 10 on, restarts the old run of 10 at 14 and moves 30 to 24.
  std::vector<text_run> spliced;
  const text_run* atEnd = nullptr;
  for (const text_run& run : *runs) {
    if (run.offset <= end)
      atEnd = &run;
    if (run.offset < start)
      spliced.push_back(run);
  }
  for (const text_run& run : inserted) {
    if (run.offset < length) {
      spliced.push_back(run);
      spliced.back().offset += start;
    }
  }
  if (atEnd != nullptr) {
    spliced.push_back(*atEnd);
    spliced.back().offset = start + length;
  }
  const int32 moved = length - (end - start);
  for (const text_run& run : *runs) {
    if (run.offset > end) {
      spliced.push_back(run);
      spliced.back().offset += moved;
    }
  }
  *runs = std::move(spliced);
}

// Runs in offset order, one to an offset (the later wins), all inside the text.
void TidyRuns(std::vector<text_run>* runs, int32 textLength)
{
  std::vector<text_run> tidy;
  for (const text_run& run : *runs) {
    // A replaced day that ends the text leaves a run at textLength, which styles nothing and goes;
    // a run at 0 stays even for an empty text.
    if (run.offset < 0 || (run.offset >= textLength && run.offset > 0))
      continue;
    if (!tidy.empty() && tidy.back().offset == run.offset)
      tidy.back() = run;
    else if (tidy.empty() || tidy.back().offset < run.offset)
      tidy.push_back(run);
  }
  *runs = std::move(tidy);
}

} // namespace

bool RecoverySchedule::Due(uint64 editCount, bigtime_t now)
{
  if (editCount != fSeen) {
    fSeen = editCount;
    fLastChange = now;
    // Later changes must not move fFirstUntaken, or steady typing would put the record off without
    // limit.
    if (!fPending) {
      fPending = true;
      fFirstUntaken = now;
    }
  }
  if (!fPending || fSeen == fTaken)
    return false;
  // With a change every 0.3 s the rest of 0.5 s never comes, so the first tick at least 1.5 s
  // after the first change answers true.
  return now - fLastChange >= kRest || now - fFirstUntaken >= kLongest;
}

void RecoverySchedule::Taken(uint64 editCount)
{
  fTaken = editCount;
  // Raising fSeen keeps the next Due() from taking a count already recorded for a new change; a
  // lower editCount leaves the newer edits pending.
  fSeen = std::max(fSeen, editCount);
  fPending = fSeen != fTaken;
}

// The panes are read without a lock taken here, because TakeRecoveryRecord already holds the
// single-day windows. Their modified flags stay set, so a later PutWeek still writes them back. On
// false the record is untouched.
bool TakeRecoverySnapshot(YearViews& views, PnTextView* fileText, PnTextView* const panes[7],
                          StorageHost& host, RecoveryRecord* record)
{
  YearStorage& storage = views.storage;
  std::string text;
  std::vector<text_run> runs;
  if (!host.LockYearWindow())
    return false;
  text.assign(fileText->Text(), static_cast<size_t>(fileText->TextLength()));
  runs = RunsOf(fileText);
  host.UnlockYearWindow();

  // What PutWeek would do to the year text, done to the copy.
  bool changed[7] = {};
  bool anyChanged = false;
  for (int i = 0; i < 7; i++) {
    changed[i] = panes[i] != nullptr && panes[i]->modified;
    anyChanged = anyChanged || changed[i];
  }
  if (anyChanged) {
    const std::vector<YearInsertion> repairs = storage.HeaderRepairs(text, changed);
    const std::vector<text_run> defaultRuns = storage.defaultRun.runs;
    for (const YearInsertion& repair : repairs) {
      const int32 at = std::clamp(repair.offset, 0, static_cast<int32>(text.size()));
      text.insert(static_cast<size_t>(at), repair.text);
      SpliceRuns(&runs, at, at, defaultRuns, static_cast<int32>(repair.text.size()));
    }
    int32 dayStart[7];
    int32 dayEnd[7];
    // The stored offsets fit only an unrepaired text in week mode. Otherwise the days are located
    // in the copy, and storage keeps its offsets for the real year text.
    if (!repairs.empty() || !storage.weekEditable) {
      const DaySlices slices =
          LocateDaySlices(text.data(), static_cast<int32>(text.size()), dateJp);
      std::copy(slices.dayStart, slices.dayStart + 7, dayStart);
      std::copy(slices.dayEnd, slices.dayEnd + 7, dayEnd);
    } else {
      std::copy(storage.dayStart, storage.dayStart + 7, dayStart);
      std::copy(storage.dayEnd, storage.dayEnd + 7, dayEnd);
    }
    // Saturday first: replacing a day never moves the days before it.
    for (int i = 6; i >= 0; i--) {
      if (!changed[i])
        continue;
      std::string dayText(panes[i]->Text(), static_cast<size_t>(panes[i]->TextLength()));
      std::vector<text_run> dayRuns = RunsOf(panes[i]);
      if (dayText.empty() || dayText.back() != '\n')
        dayText += '\n';
      const int32 length = static_cast<int32>(text.size());
      const int32 start = std::clamp(dayStart[i], 0, length);
      const int32 end = std::clamp(dayEnd[i], start, length);
      text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), dayText);
      SpliceRuns(&runs, start, end, dayRuns, static_cast<int32>(dayText.size()));
    }
  }
  TidyRuns(&runs, static_cast<int32>(text.size()));

  text_run_array flat;
  flat.runs = std::move(runs);
  flat.count = static_cast<int32>(flat.runs.size());
  const std::vector<uint8> styles = RunArrayFlattener::Flatten(flat);
  record->fileName = storage.fileName;
  record->year = storage.fileYear;
  record->month = month;
  record->day = day;
  // The shown month and day mean nothing in another year's file: with year 2025 and fileYear 2024
  // the record says 1 January 2024.
  if (year != storage.fileYear) {
    record->month = 1;
    record->day = 1;
  }
  record->takenAt = ::time(nullptr);
  record->text = std::move(text);
  record->styles.assign(styles.begin(), styles.end());
  return true;
}

// fThread is the last member declared, so the lock, the condition and the flags exist before Run()
// uses them.
RecoveryWriter::RecoveryWriter(std::string folder)
    : fFolder(std::move(folder)), fThread([this] { Run(); })
{
}

RecoveryWriter::~RecoveryWriter()
{
  {
    std::lock_guard<std::mutex> lock(fLock);
    fStopping = true;
  }
  fChanged.notify_all();
  fThread.join();
}

void RecoveryWriter::Run()
{
  std::unique_lock<std::mutex> lock(fLock);
  for (;;) {
    fChanged.wait(lock, [this] { return fStopping || fWaiting.has_value(); });
    if (fWaiting.has_value()) {
      // A record waiting when the diary closes is still written: nothing is dropped.
      RecoveryRecord record = std::move(*fWaiting);
      fWaiting.reset();
      fWriting = true;
      // The lock is released for the file write, so Submit() need not wait for the disk.
      lock.unlock();
      RecoveryFile::Write(fFolder.c_str(), record);
      lock.lock();
      fWriting = false;
      fChanged.notify_all();
      continue;
    }
    return;
  }
}

void RecoveryWriter::Submit(RecoveryRecord record)
{
  fHasRecord = true;
  {
    std::lock_guard<std::mutex> lock(fLock);
    fWaiting = std::move(record);
  }
  fChanged.notify_all();
}

status_t RecoveryWriter::WriteNow(const RecoveryRecord& record)
{
  fHasRecord = true;
  std::unique_lock<std::mutex> lock(fLock);
  // A record still waiting could otherwise be written after this one and replace it with older
  // text. The lock stays held through Write, so the thread cannot start another.
  fWaiting.reset();
  fChanged.wait(lock, [this] { return !fWriting; });
  return RecoveryFile::Write(fFolder.c_str(), record);
}

void RecoveryWriter::Remove()
{
  fHasRecord = false;
  std::unique_lock<std::mutex> lock(fLock);
  // A record left waiting would bring the file back after its removal, as would a write still
  // under way.
  fWaiting.reset();
  fChanged.wait(lock, [this] { return !fWriting; });
  RecoveryFile::Remove(fFolder.c_str());
}

void RecoveryWriter::Flush()
{
  std::unique_lock<std::mutex> lock(fLock);
  // Run() passes a record from fWaiting to fWriting within one hold of the lock, so there is no
  // moment between them when both look idle.
  fChanged.wait(lock, [this] { return !fWriting && !fWaiting.has_value(); });
}

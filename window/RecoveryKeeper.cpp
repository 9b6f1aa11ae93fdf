/*
 * Decides from the edit count and the clock when a record is due, builds it on the caller's thread
 * and writes it on the writer's own. fWaiting is a single slot under fLock, and fWriting marks a
 * write running with the lock released. WriteNow, Remove and Flush wait for that mark to clear.
 */
#include "window/RecoveryKeeper.h"

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

#include <RunArrayFlattener.h>

#include "calendar/YYMMDD.h"
#include "storage/WeekMerge.h"
#include "window/YearViews.h"

bool RecoverySchedule::Due(uint64 editCount, bigtime_t now)
{
  if (editCount != fSeen) {
    fSeen = editCount;
    fLastChange = now;
    if (!fPending) {
      fPending = true;
      fFirstUntaken = now;
    }
  }
  if (!fPending || fSeen == fTaken)
    return false;
  // With edits seen every 400000 from time 0, the rest never reaches 500000; the first tick at or
  // after 1500000 is due all the same.
  return now - fLastChange >= kRest || now - fFirstUntaken >= kLongest;
}

void RecoverySchedule::Taken(uint64 editCount)
{
  fTaken = editCount;
  // Taken(8) after Due saw 10 leaves fSeen at 10 and the schedule pending, with fFirstUntaken
  // unchanged. Taken(12) lifts fSeen to 12, so the next tick at 12 is no new change.
  fSeen = std::max(fSeen, editCount);
  fPending = fSeen != fTaken;
}

bool TakeRecoverySnapshot(YearViews& views, PnTextView* fileText, PnTextView* const panes[7],
                          StorageHost& host, RecoveryRecord* record)
{
  StyledText merged;
  if (!views.MergedYear(fileText, panes, host, &merged))
    return false;
  text_run_array flat;
  flat.runs = std::move(merged.runs);
  flat.count = static_cast<int32>(flat.runs.size());
  const std::vector<uint8> styles = RunArrayFlattener::Flatten(flat);
  const YearStorage& storage = views.storage;
  record->fileName = storage.fileName;
  record->year = storage.fileYear;
  record->month = month;
  record->day = day;
  // The shown date can lie outside the loaded file's year: 2025 shown over the 2024 file is
  // recorded as 1 January 2024.
  if (year != storage.fileYear) {
    record->month = 1;
    record->day = 1;
  }
  record->takenAt = ::time(nullptr);
  record->text = std::move(merged.text);
  record->styles.assign(styles.begin(), styles.end());
  return true;
}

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
      // Released for the disk write, so that Submit can replace the slot meanwhile.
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
  // Emptied before the wait, which releases the lock: the thread could otherwise pick the older
  // record up. The lock is then held through the write, so no other write starts beside it.
  fWaiting.reset();
  fChanged.wait(lock, [this] { return !fWriting; });
  return RecoveryFile::Write(fFolder.c_str(), record);
}

void RecoveryWriter::Remove()
{
  fHasRecord = false;
  std::unique_lock<std::mutex> lock(fLock);
  fWaiting.reset();
  fChanged.wait(lock, [this] { return !fWriting; });
  RecoveryFile::Remove(fFolder.c_str());
}

void RecoveryWriter::Flush()
{
  std::unique_lock<std::mutex> lock(fLock);
  fChanged.wait(lock, [this] { return !fWriting && !fWaiting.has_value(); });
}

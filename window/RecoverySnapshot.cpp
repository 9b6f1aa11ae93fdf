/*
 * Splits making a record into a short capture and a longer merge. TakeRecoverySnapshot fills a
 * PendingRecord from the live views and the storage; MakeRecoveryRecord later works from that
 * alone, so it needs neither views nor window locks. A record passed through MadeRecord skips the
 * merge.
 */
#include "window/RecoverySnapshot.h"

#include <ctime>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <RunArrayFlattener.h>

#include "calendar/YYMMDD.h"
#include "text/PnTextView.h"
#include "window/StorageHost.h"
#include "window/YearViews.h"

namespace {

StyledText CopyOf(const PnTextView* view)
{
  StyledText copy;
  copy.text.assign(view->Text(), static_cast<size_t>(view->TextLength()));
  std::unique_ptr<text_run_array> runs(view->RunArray(0, view->TextLength()));
  if (runs != nullptr) {
    runs->runs.resize(static_cast<size_t>(runs->Count()));
    copy.runs = std::move(runs->runs);
  }
  return copy;
}

// The runs as a text view keeps them once the merged text is in it: a run whose style
// is its neighbour's is no run of its own. So the flattened runs are the very bytes a
// save writes.
std::vector<text_run> MergedNeighbours(std::vector<text_run> runs)
{
  // Compacts in place, keeping the first run of each equal stretch and so its offset: styles A A B
  // B A become A B A, with kept ending at 3.
  size_t kept = 0;
  for (size_t i = 0; i < runs.size(); i++) {
    if (kept > 0 && runs[kept - 1].font == runs[i].font && runs[kept - 1].color == runs[i].color)
      continue;
    if (kept != i)
      runs[kept] = std::move(runs[i]);
    kept++;
  }
  runs.resize(kept);
  return runs;
}

} // namespace

bool TakeRecoverySnapshot(YearViews& views, PnTextView* fileText, PnTextView* const panes[7],
                          StorageHost& host, PendingRecord* pending)
{
  if (!host.LockYearWindow())
    return false;
  pending->year = fileText->Snapshot();
  // The year window is held just for the snapshot; the panes are read after it is released, so
  // their windows must be locked by the caller where needed.
  host.UnlockYearWindow();
  for (int i = 0; i < 7; i++) {
    // Cleared first, so a reused PendingRecord keeps no day from an earlier capture.
    pending->days[i].reset();
    if (panes[i] != nullptr && panes[i]->modified)
      pending->days[i] = CopyOf(panes[i]);
  }
  const YearStorage& storage = views.storage;
  pending->plan = storage.ShownWeekPlan();
  RecoveryRecord& record = pending->record;
  record.fileName = storage.fileName;
  record.year = storage.fileYear;
  record.month = month;
  record.day = day;
  // When the shown year is not the file's, the date falls back to 1 January of the file's year.
  if (year != storage.fileYear) {
    record.month = 1;
    record.day = 1;
  }
  record.takenAt = ::time(nullptr);
  // The file identity the changes started from; RestoreRecord compares it with the file it finds.
  record.base = storage.KnownFile();
  return true;
}

PendingRecord MadeRecord(RecoveryRecord record)
{
  PendingRecord pending;
  pending.record = std::move(record);
  pending.made = true;
  return pending;
}

RecoveryRecord MakeRecoveryRecord(PendingRecord pending)
{
  RecoveryRecord record = std::move(pending.record);
  if (pending.made)
    return record;
  StyledText year{pending.year.Text(), pending.year.Runs()};
  pending.year.Release();
  std::optional<DayText> days[7];
  for (int i = 0; i < 7; i++) {
    if (pending.days[i].has_value())
      days[i] = DayText{pending.days[i]->text, pending.days[i]->runs};
  }
  MergedWeek merged = MergeWeek(std::move(year), pending.plan, days);
  text_run_array flat;
  flat.runs = MergedNeighbours(std::move(merged.year.runs));
  // Counted after merging, since dropped neighbours shorten the list.
  flat.count = static_cast<int32>(flat.runs.size());
  const std::vector<uint8> styles = RunArrayFlattener::Flatten(flat);
  record.text = std::move(merged.year.text);
  record.styles.assign(styles.begin(), styles.end());
  return record;
}

#include "window/RecoverySnapshot.h"

#include <ctime>
#include <utility>
#include <vector>

#include <RunArrayFlattener.h>

#include "calendar/YYMMDD.h"
#include "storage/WeekMerge.h"
#include "window/YearViews.h"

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
  if (year != storage.fileYear) {
    record->month = 1;
    record->day = 1;
  }
  record->takenAt = ::time(nullptr);
  record->base = storage.KnownFile();
  record->text = std::move(merged.text);
  record->styles.assign(styles.begin(), styles.end());
  return true;
}

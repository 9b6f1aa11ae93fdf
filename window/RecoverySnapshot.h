// Taking a recovery record (storage/RecoveryFile) of the week window's unsaved
// changes without holding up typing: on the window thread nothing of the year is
// copied. The year text view gives a snapshot of its text and runs (TextSnapshot), the
// changed panes are copied (a day's text each), and window/RecoveryWriter's thread
// makes the record from them: the week merged into the year through storage/WeekMerge,
// exactly what PutWeek and then a save would write.
#pragma once

#include <optional>

#include <TextSnapshot.h>

#include "storage/RecoveryFile.h"
#include "storage/WeekMerge.h"

class PnTextView;
class StorageHost;
class YearViews;

// A record as the window thread takes it, to be made on any thread.
struct PendingRecord {
  // The year file, its year, the shown date and the time taken; text and styles empty.
  RecoveryRecord record;
  TextSnapshot year;
  WeekMergePlan plan;
  // The changed panes' texts and runs, Sunday first; none for an unchanged day.
  std::optional<StyledText> days[7];
  // The record is whole already: no year to merge.
  bool made = false;
};

// Takes the record as a save would write the year now: the year text with every
// changed pane in its day (single-day windows' panes given in their place). False when
// the year file window could not be locked (the next tick tries again).
bool TakeRecoverySnapshot(YearViews& views, PnTextView* fileText, PnTextView* const panes[7],
                          StorageHost& host, PendingRecord* pending);

// A record made already (one read back, say), to be written as it is.
PendingRecord MadeRecord(RecoveryRecord record);

// Makes the record: merges, flattens the runs. Lets go of the year's snapshot as soon
// as its text and runs are copied, so that the view changes in place again.
RecoveryRecord MakeRecoveryRecord(PendingRecord pending);

// When the week window takes a recovery record of its unsaved changes. The week
// window ticks it from its pulse; a record is taken once the typing has rested for
// half a second, and at the latest 1.5 seconds after the first change it has not
// written, so a record is never more than two seconds behind the last change and is
// not written on every key.
#pragma once

#include <SupportDefs.h>

// When a record is due, from the count of edits and the clock alone.
class RecoverySchedule {
public:
  static constexpr bigtime_t kRest = 500000;
  static constexpr bigtime_t kLongest = 1500000;

  // A tick: editCount is the count of edits so far, now the clock. True when a record
  // should be taken now.
  bool Due(uint64 editCount, bigtime_t now);
  // A record holding the edits up to editCount was taken (or they were saved).
  void Taken(uint64 editCount);
  // The count of edits the last record (or save) held.
  uint64 TakenCount() const { return fTaken; }

private:
  uint64 fSeen = 0;
  uint64 fTaken = 0;
  bigtime_t fLastChange = 0;
  bigtime_t fFirstUntaken = 0;
  bool fPending = false;
};

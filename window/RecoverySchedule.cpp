/*
 * Measures two spans, since the last change and since the first untaken one.
 */
#include "window/RecoverySchedule.h"

#include <algorithm>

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
  return now - fLastChange >= kRest || now - fFirstUntaken >= kLongest;
}

void RecoverySchedule::Taken(uint64 editCount)
{
  fTaken = editCount;
  // Never moves back: Taken(8) after Due saw 10 stays pending.
  fSeen = std::max(fSeen, editCount);
  fPending = fSeen != fTaken;
}

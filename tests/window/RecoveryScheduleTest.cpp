// When the week window takes a recovery record: from the count of edits and the clock.
#include "window/RecoverySchedule.h"

#include <gtest/gtest.h>

namespace {

TEST(RecoverySchedule, ARecordIsDueOnceTypingRestsAndAtTheLatestWhileItGoesOn)
{
  RecoverySchedule schedule;
  EXPECT_FALSE(schedule.Due(0, 0)); // nothing typed
  EXPECT_FALSE(schedule.Due(1, 1000000));
  EXPECT_FALSE(schedule.Due(1, 1400000)); // still typing, as far as it knows
  EXPECT_TRUE(schedule.Due(1, 1500000));  // half a second of rest
  schedule.Taken(1);
  EXPECT_FALSE(schedule.Due(1, 3000000)); // nothing new

  // Typing without a pause: a key every 0.2 s.
  bigtime_t now = 4000000;
  uint64 edits = 1;
  int taken = 0;
  bigtime_t lastTaken = now;
  for (int key = 0; key < 40; key++, now += 200000) {
    if (schedule.Due(++edits, now)) {
      EXPECT_LE(now - lastTaken, 2000000);
      lastTaken = now;
      schedule.Taken(edits);
      taken++;
    }
  }
  EXPECT_GE(taken, 4); // every 1.5 s or so, not on every key
  EXPECT_LE(taken, 6);
}

} // namespace

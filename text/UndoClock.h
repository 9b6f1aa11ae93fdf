// Where the diary text view's undo reads the time: an insertion less than 50 ms after
// a deletion replaces what was deleted. The program reads the platform clock; tests
// fix it and step it, so that "a moment later" needs no waiting.
#pragma once

#include <SupportDefs.h>

// A fixed time, in microseconds, for the undo record from now on.
void FixUndoClock(bigtime_t now);

// Moves the fixed time on by the given microseconds (the clock must be fixed).
void AdvanceUndoClock(bigtime_t microseconds);

// Back to the platform clock.
void ReleaseUndoClock();

// The time the undo record reads.
bigtime_t ReadUndoClock();

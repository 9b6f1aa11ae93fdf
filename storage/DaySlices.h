// Where the seven days of the shown week lie in the year text. A day's slice begins
// right after its header line and ends where the next day's header begins; the
// headers are found by a raw byte scan for the week's header lines (without their line
// feed), each scan starting at the last header found.
#pragma once

#include <SupportDefs.h>

#include "calendar/WeekTexts.h"

struct DaySlices {
  int32 dayStart[7] = {};
  int32 dayEnd[7] = {};
  // Whether the scan found day i's header line. A lost day's slice lies empty where
  // the next header found begins, or at the end of the text; the day before it ends
  // there, and the later days of the week keep their own slices.
  bool headerFound[7] = {};
  // Whether day i's header line lacks its line feed: the text ends, or the next day's
  // header begins, right after it. The day's slice is empty, at the end of the header.
  bool lineEndMissing[7] = {};
};

// Locates the slices of the week whose header lines are given. A header that is not
// found counts as the place of the next one found, or the end of the text; every offset
// lies within the text and no slice ends before it begins.
DaySlices LocateDaySlices(const char* text, int32 length, const WeekHeaders& week);

// The messages of "Find in All Years...": the year file window's Search menu asks the
// application for the window, the search posts its results to it, and a chosen match
// goes to the week window, which steps to that day's week and selects it in its pane.
#pragma once

#include <SupportDefs.h>

enum : uint32 {
  // Search menu, to the application: show the window.
  kMsgFindAllYears = 'fall',
  // To the week window: "fileYear" (the year file of the match), "year", "month",
  // "day", and "offset" and "length" of the match within the day's text.
  kMsgShowMatch = 'shmt',
  // From the search thread: a batch of matches ("generation", then per match one "match",
  // B_RAW_TYPE, packed by AllYearsSearch::AddMatch: its numbers, header and line).
  kMsgMatchesFound = 'afmf',
  // From the search thread: the search is done ("generation", and "count", an int64,
  // every match, the listed and those beyond the list).
  kMsgSearchDone = 'afdn',
};

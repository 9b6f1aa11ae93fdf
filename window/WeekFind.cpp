/*
 * Searches the loaded year for a pattern and shows the first match at or after a starting place.
 * That place is the end of the selection in the focused day pane, or else the end of the last
 * match; with neither, the search begins at the start of the year. The match goes to
 * WeekNavigation::ShowMatch as a message, which must carry all six fields or nothing is shown. The
 * search does not wrap: when no match is left it beeps and fLast stays as it was.
 */
#include "window/WeekFind.h"

#include <cstdint>
#include <tuple>

#include <Message.h>
#include <OS.h>

#include "calendar/DateRules.h"
#include "calendar/YYMMDD.h"
#include "calpanel/SpokenDates.h"
#include "storage/WeekMerge.h"
#include "storage/YearStorage.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WeekNavigation.h"
#include "window/WindowGlobals.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/YearMatches.h"

bool WeekFind::PlaceOfFocus(Place* place) const
{
  PnTextView* focus = fWindow.FocusedDayText();
  if (focus == nullptr || fWindow.kind != kWeekWindowKind)
    return false;
  const CalendarDate shown{year, month, day};
  const int32 weekday = static_cast<int32>(getDayOfWeek(year, month, day));
  for (int32 i = 0; i < 7; i++) {
    if (fWindow.views[i]->textView != focus)
      continue;
    // Pane 0 is Sunday. With a Wednesday shown (weekday 3), pane 1 is the date moved by 1 - 3 =
    // -2, the Monday, which may lie in another month or year.
    const CalendarDate date = DateMovedBy(shown, i - weekday);
    int32 start = 0;
    int32 end = 0;
    focus->GetSelection(&start, &end);
    *place = {date.year, date.month, date.day, end};
    return true;
  }
  return false;
}

void WeekFind::Find(BMessage* message)
{
  const char* pattern = nullptr;
  bool ignoreCase = true;
  bool fromStart = true;
  if (message->FindString("pattern", &pattern) != B_OK || pattern == nullptr)
    return;
  message->FindBool("ignoreCase", &ignoreCase);
  message->FindBool("fromStart", &fromStart);

  Place from;
  bool hasFrom = false;
  if (!fromStart) {
    hasFrom = PlaceOfFocus(&from);
    if (!hasFrom && fHasLast) {
      from = fLast;
      hasFrom = true;
    }
  }
  StyledText text;
  if (!fWindow.TakeYearAsSaved(&text)) {
    beep();
    return;
  }
  const int32 fileYear = fWindow.Storage().fileYear;
  YearMatch found;
  bool any = false;
  // The callback returns true to pass over a match and false to stop. From offset 8 of a day, a
  // match at 5 is passed over and one at 8 is taken.
  FindInYearText(fileYear, text.text, pattern, ignoreCase, INT64_MAX, [&](const YearMatch& match) {
    if (hasFrom && std::tie(match.year, match.month, match.day, match.dayOffset) <
                       std::tie(from.year, from.month, from.day, from.offset))
      return true;
    found = match;
    any = true;
    return false;
  });
  if (!any) {
    beep();
    return;
  }
  // The end of the match is kept, so going on from here cannot find it again: offset 5 and length
  // 3 give 8.
  fLast = {found.year, found.month, found.day, found.dayOffset + found.length};
  fHasLast = true;
  BMessage show(kMsgShowMatch);
  show.AddInt32("fileYear", fileYear);
  show.AddInt32("year", found.year);
  show.AddInt32("month", found.month);
  show.AddInt32("day", found.day);
  show.AddInt32("offset", found.dayOffset);
  show.AddInt32("length", found.length);
  fNavigation.ShowMatch(&show);
}

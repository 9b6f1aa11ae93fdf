// "Find..." and "Find Next" of the week window: the find window's pattern looked for in
// the loaded year, its week's unsaved changes included, from its start or on from the
// selection in the focused day pane (else from the last match). A match is shown as a
// match of "Find in All Years" is: the week of its day, the match selected in its pane.
#pragma once

#include <string>

#include <SupportDefs.h>

class BMessage;
class PnWindow;
class WeekNavigation;

class WeekFind {
public:
  WeekFind(PnWindow& window, WeekNavigation& navigation) : fWindow(window), fNavigation(navigation)
  {
  }

  // The find window's PnFindWindow::kMsgFindInWeek: "pattern", "ignoreCase" and
  // "fromStart".
  void Find(BMessage* message);

private:
  // Where the search goes on from: a day of the year file by its date, and an offset
  // within the day's text.
  struct Place {
    int32 year = 0;
    int32 month = 0;
    int32 day = 0;
    int32 offset = 0;
  };
  bool PlaceOfFocus(Place* place) const;

  PnWindow& fWindow;
  WeekNavigation& fNavigation;
  bool fHasLast = false;
  Place fLast;
};

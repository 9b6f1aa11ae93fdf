// The week window's steps through the weeks, months and years: a step of the current
// date from the title bar's buttons, the extra shortcuts, a calendar's chosen day or
// "Find in All Years", with the shown week written back before and the navigation tail
// after (the right year loaded, after the save question when the date left the loaded
// one, and the new week shown); and the shown week as a listener hears it.
#pragma once

#include <SupportDefs.h>

class BMessage;
class PnWindow;

class WeekNavigation {
public:
  // Control+Space: back to the week of today.
  static constexpr uint32 kMsgToday = 'tday';

  explicit WeekNavigation(PnWindow& window) : fWindow(window) {}

  // A step ('mpwk' ... 'mnyr', kMsgToday): the shown week goes back first; when it
  // cannot, the date stays.
  void Navigate(uint32 what);
  // After a step of the date: the right year loaded, its week shown. The date the
  // step left is restored when the old year could not be saved.
  void NavigationTail(int32 oldYear, int32 oldMonth, int32 oldDay);
  // A match chosen in "Find in All Years": the week of its day is shown, after the
  // save question when the year changes, and the match is selected in the day's pane.
  void ShowMatch(BMessage* message);
  // A day chosen in a calendar (PnCalView::kMsgShowDay): its week is shown as a step
  // shows one, and the middle calendar then holds the day.
  void ShowDay(BMessage* message);
  // What a screen reader says of the window after its title, and of the title bar: the
  // shown week ("Week of 27 December 2026 to 2 January 2027").
  void TellShownWeek();

private:
  void Step(uint32 what);

  PnWindow& fWindow;
};

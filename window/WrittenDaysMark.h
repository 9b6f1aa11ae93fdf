// "Mark Written Days": the setting from its own file (prefs/MarkSetting), the Option
// menu item's mark, and the days of the loaded year that hold writing, found again
// whenever the year is loaded or the week is written back and handed to the calendars
// to underline.
#pragma once

#include <memory>

class PnWindow;
class WrittenDays;

class WrittenDaysMark {
public:
  explicit WrittenDaysMark(PnWindow& window);
  ~WrittenDaysMark();

  // Reads the setting and marks the menu item.
  void Load();
  // "Mark Written Days" chosen: the mark turns over and is kept in its file.
  void Toggle();
  // The year or its text changed: the calendars' marks follow.
  void Refresh();

private:
  void MarkItem();

  PnWindow& fWindow;
  bool fOn = false;
  std::unique_ptr<WrittenDays> fWrittenDays;
};

// The diary window. Kind 7 is the week window: a title bar with the navigation
// buttons, three month calendars at the left and the seven day panes of the shown
// week, Sunday at the top; it owns the year file window and the year's storage.
// Kinds 0 to 6 are single-day windows, one day pane of that day in a window of its
// own.
//
// Its code is split by job: PnWindow.cpp builds and lays out the window and closes
// it, PnWindowMenus.cpp builds the menus and shortcuts, PnWindowCommands.cpp carries
// out the commands, PnWindowStorage.cpp moves the year and the week between the year
// file, the year text and the panes, and PnWindowRecovery.cpp keeps the recovery record of unsaved
// changes. Its command groups are classes of their own, which the window hands its commands to:
// WeekNavigation (the steps through weeks, months and years, and a match shown),
// DayWindows (the single-day windows and the hand-overs of their day),
// OutsideChanges (another program's changes to the loaded year file, with DayMerges
// merging other versions of it by day) and
// WrittenDaysMark (the calendars' marks of the days that hold writing), YearOutput
// (printing the week or the year, and exporting the year) and WeekFind (the find
// window's search of the loaded year).
#pragma once

#include <memory>

#include <Window.h>

#include "window/StorageHost.h"
#include "yearwindow/YearModeHost.h"

class BMenu;
class DayWindows;
class OutsideChanges;
class PnCalView;
class PnFileWindow;
class PnPreference;
class PnTextView;
class PnTitleView;
class PnView;
class RecoverySchedule;
class RecoveryWriter;
struct PendingRecord;
struct RecoveryRecord;
struct StyledText;
class WeekFind;
class WeekNavigation;
class WrittenDaysMark;
class YearOutput;
class YearViews;
class YearStorage;

class PnWindow : public BWindow, public StorageHost, public YearModeHost {
public:
  // prefs is the application's settings record; it outlives the window.
  PnWindow(BRect frame, const char* title, int32 kind, PnPreference* prefs);
  ~PnWindow() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;
  void Quit() override;
  void FrameResized(float width, float height) override;

  void SetupMenus();
  void SetupShortcut();

  // The year file and the week; each false when nothing could move (see YearViews).
  bool GetFile();
  bool PutFile();
  bool GetWeek();
  bool PutWeek();

  // Single-day windows (window/DayWindows says how they open, close and hand their day
  // back and forth).
  void ViewExpand(PnTextView* textView);
  // False when a single-day window could not be locked: it stays open with its text,
  // and the week must stay.
  bool ViewShrinkAll();
  void ViewShrink();
  void GetSingle(int32 day);
  bool PutSingle(int32 day);
  bool GetViewBack(int32 day);

  // StorageHost.
  bool LockYearWindow() override;
  void UnlockYearWindow() override;
  void YearLoaded(const char* fileName) override;
  void WeekShown() override;
  void WeekModeEntered() override;
  void YearSettled() override;
  void NothingUnsaved() override;
  // The question holds the window until it is answered: what is unsaved goes into the
  // recovery record first, so that a session ending meanwhile loses nothing.
  SaveAnswer AskSaveChanges() override;

  // YearModeHost: the year file window takes over editing.
  void AskForYearMode() override;

  // The recovery record (PnWindowRecovery.cpp). A tick from the pulse takes a record
  // of the unsaved changes when one is due and hands it to the writing thread.
  void RecoveryTick();
  // The desktop is ending the session (SIGTERM, SIGHUP): the record of whatever is
  // unsaved is written at once. False when it could not be.
  bool WriteRecoveryNow();
  // Brings a record's text and runs in as unsaved changes of its year, on the week of
  // its date. False (with an alert) when the record is not of a year file this
  // window's date language names.
  bool RestoreRecord(const RecoveryRecord& record);
  // Waits until the recovery writer is idle (tests).
  void FlushRecovery();
  // Whether edits were made that no record (or save) holds yet (tests).
  bool RecoveryPending() const;

  // The year text as a save would write it now, the week's changes (those of the open
  // single-day windows among them) in their days; nothing moves. False when a window
  // holding them could not be locked.
  bool TakeYearAsSaved(StyledText* year);

  // The year's storage: file name, year, unsaved changes, where the shown days lie.
  YearStorage& Storage();
  // The text view of the pane that has the keyboard focus, or null.
  PnTextView* FocusedDayText() const;
  // The seven panes tile the height below the title bar, each keeping its share
  // (equal shares when asked).
  void TilePanes(bool equalShares);

  PnFileWindow* fileWindow = nullptr;
  PnTextView* fileText = nullptr;
  PnTitleView* titleView = nullptr;
  PnView* views[7] = {};
  PnCalView* calViews[3] = {};
  int32 kind;
  int32 dayIndex = 0;
  PnWindow* dayWindows[7] = {};
  PnPreference* prefs;
  BMenu* editMenu = nullptr;

private:
  friend class OutsideChanges;
  friend class DayMerges;

  // Puts the week back into the year text and makes the panes read-only; false when the
  // week could not go back.
  bool LeaveWeekMode();
  // LeaveWeekMode, then tells the year file window that its text may be edited.
  void HandEditingToYearText();
  void BuildWeekWindow();
  void BuildSingleDayWindow();
  void SetEditItems(bool weekMode);
  void UpdateWrapWidths();

  // Commands (PnWindowCommands.cpp).
  // "Revert to Saved": the year file from disk, the week of the date shown again.
  void Revert();
  void MakeWeekEditable();
  // "Show Year File": the year file window shown and in front.
  void ShowYearFile();

  void StartRecovery();
  // The panes a save would take the week's days from: a single-day window's in place
  // of its day's. Those windows are locked (without waiting) and listed in locked;
  // false when one could not be, and none is then held.
  bool LockRecoveryPanes(PnTextView* panes[7], PnWindow* locked[7]);
  static void UnlockDayWindows(PnWindow* const locked[7]);
  // Whether anything is unsaved and, when it is, the record a save would write (taken is
  // false when the year file window could not be locked). False when a single-day window
  // could not be locked: nothing was looked at.
  bool TakeRecoveryRecord(PendingRecord* record, bool* unsaved, bool* taken);

  std::unique_ptr<YearViews> fYear;
  std::unique_ptr<WeekNavigation> fNavigation;
  std::unique_ptr<DayWindows> fDays;
  std::unique_ptr<OutsideChanges> fOutside;
  std::unique_ptr<WrittenDaysMark> fWrittenDays;
  std::unique_ptr<YearOutput> fOutput;
  std::unique_ptr<WeekFind> fFind;
  std::unique_ptr<RecoveryWriter> fRecoveryWriter;
  std::unique_ptr<RecoverySchedule> fRecoverySchedule;
};

// The diary window. Kind 7 is the week window: a title bar with the navigation
// buttons, three month calendars at the left and the seven day panes of the shown
// week, Sunday at the top; it owns the year file window and the year's storage.
// Kinds 0 to 6 are single-day windows, one day pane of that day in a window of its
// own.
//
// Its code is split by job: PnWindow.cpp builds and lays out the window and closes
// it, PnWindowMenus.cpp builds the menus and shortcuts, PnWindowCommands.cpp carries
// out the commands and the navigation, PnWindowStorage.cpp moves the year and the
// week between the year file, the year text and the panes, PnWindowDays.cpp opens
// and closes the single-day windows and hands their day back and forth,
// PnWindowOutside.cpp answers another program's changes to the loaded year file,
// PnWindowDayMerge.cpp merges other versions of it by day.
// PnWindowRecovery.cpp keeps the recovery record of unsaved changes and
// PnWindowWrittenDays.cpp the calendars' marks of the days that hold writing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Window.h>

#include "storage/YearFileIdentity.h"
#include "window/StorageHost.h"
#include "yearwindow/YearModeHost.h"

class BMenu;
class PnCalView;
class PnFileWindow;
class PnPreference;
class PnTextView;
class PnTitleView;
class PnView;
class YearFileWatch;
class RecoverySchedule;
class RecoveryWriter;
class WrittenDays;
struct RecoveryRecord;
struct ArrivedMerge;
struct StyledText;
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

  // Single-day windows. The week window opens at most one per day (Expand on a day
  // whose window is open brings it to the front); while it is open, the day's pane is
  // read-only and shaded. However a single-day window closes, its text goes back into
  // the pane when it was changed, and it never outlives the week it was opened on.
  void ViewExpand(PnTextView* textView);
  // Closes every single-day window, each after its day came back. False when one of
  // them could not be locked: it stays open with its text, and the week must stay.
  bool ViewShrinkAll();
  // A single-day window hands its day back and closes; when the week window cannot
  // take it (it is busy in an alert), the window beeps and stays open.
  void ViewShrink();
  void GetSingle(int32 day);
  bool PutSingle(int32 day);
  bool GetViewBack(int32 day);
  // Where the single-day window of a day goes: the width of the pane column, 50
  // pixels lower than the week window, cascading by 20 pixels a day.
  static BRect DayWindowFrame(BRect weekBounds, BRect screen, int32 day);

  // StorageHost.
  bool LockYearWindow() override;
  void UnlockYearWindow() override;
  void YearLoaded(const char* fileName) override;
  void WeekShown() override;
  void WeekModeEntered() override;
  void YearSettled() override;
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
  // Puts the week back into the year text and makes the panes read-only; false when the
  // week could not go back.
  bool LeaveWeekMode();
  // LeaveWeekMode, then tells the year file window that its text may be edited.
  void HandEditingToYearText();
  void BuildWeekWindow();
  void BuildSingleDayWindow();
  void SetEditItems(bool weekMode);
  // The week window forgets the single-day window of the day (with its lock held).
  void DayWindowClosed(int32 day, PnWindow* window);
  // A single-day window's day goes back to the week and the application stops
  // counting it; false when the week window could not take it.
  bool HandDayBack();
  static void TellApplication(uint32 what, PnWindow* window);
  void UpdateWrapWidths();

  // Commands (PnWindowCommands.cpp).
  void Navigate(uint32 what);
  void Step(uint32 what);
  // After a step of the date: the right year loaded, its week shown. The date the
  // step left is restored when the old year could not be saved.
  void NavigationTail(int32 oldYear, int32 oldMonth, int32 oldDay);
  void Revert();
  // "Export Year as HTML..." (PnWindowExport.cpp).
  void ExportYear();
  // A match chosen in "Find in All Years" (PnWindowMatch.cpp): the week of its day is
  // shown, after the save question when the year changes, and the match is selected
  // in the day's pane.
  void ShowMatch(BMessage* message);
  void MakeWeekEditable();
  // Another program's changes to the year file (PnWindowOutside.cpp).
  void WatchYearFile();
  void YearFileEvent(BMessage* message);
  bool HasUnsavedWork() const;
  void OutsideChangeSeen();
  // Reverts to the file on disk; the focused pane keeps its caret where its text allows.
  void ReloadKeepingCaret();
  // The focused pane's day and selection, to be given back after its week was shown anew.
  struct FocusedCaret {
    int32 day = -1;
    int32 start = 0;
    int32 end = 0;
  };
  FocusedCaret TakeFocusedCaret() const;
  void RestoreFocusedCaret(const FocusedCaret& caret);

  // Other versions of the year merged by day (PnWindowDayMerge.cpp). A version that
  // arrived while this diary has unsaved changes: false when no base is known or it
  // could not be read (the user is asked then).
  bool MergeArrivedVersion();
  // Conflict copies of year files in the data folder, at start and when one appears.
  void FoldConflictCopies();
  // The year's styles companion changed on disk.
  void CompanionEvent();
  bool TakeYearText(StyledText* year);
  bool ShowMergedYear(const ArrivedMerge& merged);

  void StartRecovery();

  // "Mark Written Days" (PnWindowWrittenDays.cpp): the calendars underline the days
  // of the loaded year that hold writing, found again whenever the year is loaded or
  // the week is written back.
  void LoadWrittenDaysMark();
  void ToggleWrittenDaysMark();
  void RefreshWrittenDays();
  // The panes a save would take the week's days from: a single-day window's in place
  // of its day's. Those windows are locked (without waiting) and listed in locked;
  // false when one could not be, and none is then held.
  bool LockRecoveryPanes(PnTextView* panes[7], PnWindow* locked[7]);
  static void UnlockDayWindows(PnWindow* const locked[7]);
  // Whether anything is unsaved and, when it is, the record a save would write (taken is
  // false when the year file window could not be locked). False when a single-day window
  // could not be locked: nothing was looked at.
  bool TakeRecoveryRecord(RecoveryRecord* record, bool* unsaved, bool* taken);

  std::unique_ptr<YearViews> fYear;
  std::unique_ptr<YearFileWatch> fWatch;
  // The file on disk when the user was last asked about it.
  std::optional<YearFileIdentity> fAskedAbout;
  // Conflict copies named in a note as left alone (named once).
  std::vector<std::string> fCopiesLeftAlone;
  bool fCopiesFoldedAtStart = false;
  std::unique_ptr<RecoveryWriter> fRecoveryWriter;
  std::unique_ptr<RecoverySchedule> fRecoverySchedule;
  bool fMarkWrittenDays = false;
  std::unique_ptr<WrittenDays> fWrittenDays;
};

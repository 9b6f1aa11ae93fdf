// The week window and another program's changes to the loaded year file: the file is
// watched, a change seen while nothing is unsaved reloads the year quietly, and one
// seen while the diary has changes of its own is merged by day (window/DayMerges) or,
// where no base is known, asks whose version stays, so that neither is lost. Conflict
// copies of sync tools that appear in the folder are merged too.
#pragma once

#include <memory>
#include <optional>

#include <SupportDefs.h>

#include "storage/YearFileIdentity.h"

class BMessage;
class DayMerges;
class PnWindow;
class YearFileWatch;

class OutsideChanges {
public:
  explicit OutsideChanges(PnWindow& window);
  ~OutsideChanges();

  // Watches the year file that is loaded now.
  void WatchYearFile();
  // Stops watching (the window quits).
  void StopWatching();
  // A node monitor message: when it is about the year file, the change is answered.
  void YearFileEvent(BMessage* message);
  // Whether anything could be unsaved: a changed pane, an open single-day window, or
  // the year's own changes.
  bool HasUnsavedWork() const;
  // Reverts to the file on disk; the focused pane keeps its caret where its text allows.
  void ReloadKeepingCaret();
  // The conflict copies in the data folder are merged (at start, and when one appears).
  void FoldConflictCopies();
  // The year file on disk may not be the one the year text was made from: when it is
  // not and something is unsaved, the user is asked (or another machine's version merged).
  void OutsideChangeSeen();

  // The focused pane's day and selection, given back after its week was shown anew.
  struct FocusedCaret {
    int32 day = -1;
    int32 start = 0;
    int32 end = 0;
  };
  FocusedCaret TakeFocusedCaret() const;
  void RestoreFocusedCaret(const FocusedCaret& caret);

private:
  PnWindow& fWindow;
  std::unique_ptr<YearFileWatch> fWatch;
  // The file on disk when the user was last asked about it.
  std::optional<YearFileIdentity> fAskedAbout;
  std::unique_ptr<DayMerges> fDayMerges;
  bool fCopiesFoldedAtStart = false;
};

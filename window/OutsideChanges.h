// The week window and another program's changes to the loaded year file: the file is
// watched, a change seen while nothing is unsaved reloads the year quietly, and one
// seen while the diary has changes of its own asks whose version stays, so that
// neither is lost.
#pragma once

#include <memory>
#include <optional>

#include "storage/YearFileIdentity.h"

class BMessage;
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

private:
  void OutsideChangeSeen();

  PnWindow& fWindow;
  std::unique_ptr<YearFileWatch> fWatch;
  // The file on disk when the user was last asked about it.
  std::optional<YearFileIdentity> fAskedAbout;
};

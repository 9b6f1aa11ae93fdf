// The year file and the shown week on the week window's views: the year text view of
// the year file window ("textFile") and the seven day panes. storage/YearStorage keeps
// the year as text and runs and says where each day lies; this moves the text between
// it and the views, locking the year file window through the StorageHost around every
// access to the year text. PnWindow's GetFile, PutFile, GetWeek and PutWeek delegate
// here (its GetSingle, PutSingle and GetViewBack to window/DayPanes); tests drive it
// on views of their own.
#pragma once

#include <SupportDefs.h>

#include "storage/WeekMerge.h"
#include "storage/YearStorage.h"

class BFont;
class PnTextView;
class StorageHost;

class YearViews {
public:
  // defaultFont is the settings font: the style of the text the diary generates.
  explicit YearViews(const BFont& defaultFont);

  // The year text view belongs to the year file window: every operation below touches
  // it only with that window locked (StorageHost::LockYearWindow). When the lock cannot
  // be had, nothing moves and the operation says so: the caller must then not step the
  // date or quit.

  // Loads the year file named by fileName into fileText, or the skeleton of a new year
  // when there is none. The year text is read-only afterwards and nothing is unsaved.
  bool GetFile(PnTextView* fileText, StorageHost& host);

  // Saves the year after asking, when it has unsaved changes (days written back, or
  // the year text edited in year mode). False when the user cancelled, or a save was
  // wanted and failed (the alert has named the file and the reason, a busy year file
  // window among them): the changes are still unsaved, the date must then not leave
  // the year, and quitting must not close the window.
  // When another program changed the file since it was loaded, the user is asked
  // first whose version stays (SaveYear keeps the other one beside it); "Load Theirs"
  // drops the changes, after asking, and writes nothing.
  bool PutFile(PnTextView* fileText, StorageHost& host);

  // Writes the year without asking. A file another program changed since it was loaded
  // is kept beside it first, and the user is told its name; when it cannot be kept,
  // nothing is written and the alert says so.
  bool SaveYear(PnTextView* fileText, StorageHost& host);

  // Fills the panes, Sunday first, with the days of the week whose labels getLabels
  // last produced, and enters week mode.
  bool GetWeek(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host);

  // Writes every changed pane back into its day of the year text, Saturday first. A
  // day whose header line the year text lost gets it back first, so that its text is
  // found in its day again. Closing the single-day windows before is the caller's job.
  // The text moves through the private clipboard; where merges are checked, the year
  // text and runs it leaves must be those of storage/WeekMerge.
  bool PutWeek(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host);

  // The year text and runs as PutWeek (and then a save) would leave them, with the
  // changed panes of panes (null for a day without one) in their days: the merge of
  // storage/WeekMerge on copies, no view changed. False when the year file window
  // could not be locked.
  bool MergedYear(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host,
                  StyledText* year) const;

  // Whether PutWeek checks what it did against storage/WeekMerge, ending the program
  // with a message when they differ: on in debug builds; tests turn it on.
  static void CheckMerges(bool on);

  // True when the year has changes that are not in its file.
  bool HasUnsavedChanges(const PnTextView* fileText) const;

  YearStorage storage;
};

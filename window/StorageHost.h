// What the year file and week operations on the views (YearViews) ask of the windows
// around them. The week window (PnWindow) implements it: it owns the year file window,
// the Edit menus, the title bar and the calendars; tests stand in for it.
#pragma once

#include <SupportDefs.h>

// The answers to "Save changes to the diary file?": "No" drops the changes, "Cancel"
// (Escape) keeps everything as it was, "Yes" (Enter) saves.
enum class SaveAnswer { kDiscard, kCancel, kSave };
// The answers when another program changed the year file: "Load Theirs" (which asks
// once more), "Cancel" (Escape: asked again at the next save), "Keep Mine" (Enter).
enum class OutsideAnswer { kLoadTheirs, kCancel, kKeepMine };

class StorageHost {
public:
  virtual ~StorageHost() = default;

  // The year text view belongs to the year file window; every access to it happens
  // between these two. False when the lock cannot be had (on the UI thread, a year
  // file window suspended in an alert refuses it): then nothing touches the year text.
  virtual bool LockYearWindow() = 0;
  virtual void UnlockYearWindow() = 0;

  // A year was loaded: the year file window takes the file's name as its title and
  // shows itself.
  virtual void YearLoaded(const char* fileName) = 0;
  // The panes hold a new week: the title bar and the calendars redraw.
  virtual void WeekShown() = 0;
  // Editing moved to the day panes: the week window's Edit menu marks "Make Editable"
  // and enables "Undo", "Cut" and "Paste"; the year file window's does the reverse and
  // the year file window clears its editable flag.
  virtual void WeekModeEntered() = 0;

  // The year's changes are settled: saved, or dropped by "No" at the save question.
  // The week window then removes its recovery record.
  virtual void YearSettled() {}
  // Nothing of the year is unsaved, though it may have been (an edit undone back to
  // the saved text): a recovery record this window wrote goes.
  virtual void NothingUnsaved() {}

  // "Save changes to the diary file?" with "No", "Cancel" and "Yes". The alerts are
  // modal; the week window keeps these as they are.
  virtual SaveAnswer AskSaveChanges();
  // The year file was changed by another program while the diary has changes of its
  // own: "The diary file <name> was changed by another program." with "Load Theirs",
  // "Cancel" and "Keep Mine".
  virtual OutsideAnswer AskKeepMine(const char* fileName);
  // Before unsaved changes are dropped for the file as it is on disk: true to drop
  // them ("Discard Changes"), false for "Cancel" (Escape, Enter).
  virtual bool AskDropChanges(const char* fileName);
  // "Revert to Saved" with unsaved changes: "Revert to the saved diary file <name> and
  // lose the changes?" with "Revert" and "Cancel" (Escape, Enter): true for "Revert".
  virtual bool AskRevert(const char* fileName);
  // A note the user reads when they like: shown without waiting for it.
  virtual void Note(const char* text);
  // A modal alert with one button.
  virtual void Alert(const char* text, const char* button);
};

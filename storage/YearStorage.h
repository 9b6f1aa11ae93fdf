// The week window's storage: which year is loaded, where its file lies, whether it
// has unsaved changes, and where the shown week's days lie in the year text. Its
// operations load and save the year file (GetFile, PutFile) and copy the week's seven
// days between the year text view and the day panes (GetWeek, PutWeek); PnWindow's
// members of the same names delegate here, so that they work on any year text view and
// panes, tests' own included. The week window implements StorageHost; its GetSingle,
// PutSingle and GetViewBack are day_panes::CopyToSingle and day_panes::TakeBack with the
// other window locked around them.
#pragma once

#include <memory>
#include <string>

#include <Directory.h>
#include <Font.h>
#include <SupportDefs.h>
#include <TextRun.h>

class PnTextView;
class StorageHost;

class YearStorage {
public:
  // defaultFont is the settings font: the style of the text the diary generates.
  explicit YearStorage(const BFont& defaultFont);
  ~YearStorage();

  // Creates the folder "Plenna" (0700) in the user settings directory and opens it.
  status_t OpenDataFolder();
  // Uses the given folder as the data folder (tests use their own).
  status_t SetDataFolder(const char* path);

  // Names the year file of a year in the current date language.
  void SetYear(int32 year);

  // Loads the year file named by fileName into fileText, or the skeleton of a new year
  // when there is none. The year text is read-only afterwards and nothing is unsaved.
  void GetFile(PnTextView* fileText, StorageHost& host);

  // Saves the year after asking, when it has unsaved changes (days written back, or
  // the year text edited in year mode). False only when a save was wanted and failed;
  // the alert has named the file and the reason, and the changes are still unsaved.
  bool PutFile(PnTextView* fileText, StorageHost& host);

  // Fills the panes, Sunday first, with the days of the week whose labels getLabels
  // last produced, and enters week mode.
  void GetWeek(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host);

  // Writes every changed pane back into its day of the year text, Saturday first.
  void PutWeek(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host);

  // True when the year has changes that are not in its file.
  bool HasUnsavedChanges(const PnTextView* fileText) const;

  std::unique_ptr<BDirectory> dataDir;
  std::string dataPath;
  std::string fileName;
  int32 fileYear = 0;
  bool yearModified = false;
  text_run_array defaultRun;
  int32 dayStart[7] = {};
  int32 dayEnd[7] = {};
  bool weekEditable = false;

private:
  // How the last load went: a file that exists but could not be read is never
  // replaced by a save, which would put the skeleton over the user's text.
  status_t loadStatus = B_NO_INIT;
};

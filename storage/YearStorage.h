// The week window's storage as text and runs: which year is loaded, where its file
// lies, whether it has unsaved changes, where the shown week's days lie in the year
// text and where a changed day goes back. It knows no view: window/YearViews moves the
// text between the year text view, the day panes and this, and PnWindow's GetFile,
// PutFile, GetWeek and PutWeek delegate there. It reads no date global either: the
// date language and the shown week's header lines are given to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Directory.h>
#include <Font.h>
#include <SupportDefs.h>
#include <TextRun.h>

#include "calendar/WeekTexts.h"
#include "storage/CopyMerge.h"
#include "storage/DayBases.h"
#include "storage/DayMerge.h"
#include "storage/DaySlices.h"
#include "storage/NewYearDays.h"
#include "storage/SaveTarget.h"
#include "storage/WeekMerge.h"
#include "storage/YearFileIdentity.h"

// A year as a load found it: the text the year text view shows, and what the user
// must be told about it.
struct LoadedYear {
  std::string text;
  // Null: no usable runs, the text shows in the view's own style.
  std::unique_ptr<text_run_array> runs;
  // An alert to show before the text (empty for none), with its one button.
  std::string alert;
  std::string alertButton;
  // A note to show once the year is on the screen (empty for none): the styles could
  // not be found.
  std::string note;
};

class YearStorage {
public:
  // defaultFont is the settings font: the style of the text the diary generates.
  explicit YearStorage(const BFont& defaultFont);
  ~YearStorage();

  // Creates the folder "Plenna" (0700) in the user settings directory and opens it.
  status_t OpenDataFolder();
  // Where OpenDataFolder finds the folder (empty when the settings directory is not
  // known); nothing is created.
  static std::string DataFolderPath();
  // Uses the given folder as the data folder (tests use their own).
  status_t SetDataFolder(const char* path);
  // Keeps the bases of the day merge ("Pn-Bases") in this folder; without one (a data
  // folder given by SetDataFolder), they are kept for this run only.
  void SetBasesFolder(const std::string& folder);
  // The bases of the day merge, or null when they are kept for this run only.
  DayBases* Bases() { return fBases.get(); }
  // What happened to a damaged bases file: its new name, once (empty when none).
  std::string TakeDamagedBasesName() { return fBases != nullptr ? fBases->TakeDamagedName() : ""; }

  // Names the year file of a year in a date language (Japanese or English dates); a
  // year without a file shows the skeleton of that language.
  void SetYear(int32 year, bool japanese);

  // Reads the year file named by fileName, or makes the skeleton of a new year when
  // there is none. Runs that do not fit the text are dropped. A day around New Year
  // whose copy in the neighbour year's file says something else shows both texts
  // (storage/NewYearDays) and is unsaved; nothing else is unsaved afterwards.
  LoadedYear Load();

  // Writes text and runs as the year file, atomically, then every day around New Year
  // that changed since the load into the neighbour year's file (made from its skeleton
  // when there is none), so that both copies agree. B_OK clears yearModified;
  // otherwise *failure gets the alert that names the file and the reason, and the
  // changes stay unsaved. A file that existed but could not be read is never
  // replaced (a save would put the skeleton over the user's text).
  status_t Save(std::string_view text, const text_run_array* runs, std::string* failure);

  // The file at fileName is not the one the last load read or the last save wrote:
  // another program rewrote, replaced or removed it (or made it).
  bool ChangedOnDisk() const;
  // The year file as the last load read it or the last save wrote it.
  const YearFileIdentity& KnownFile() const { return fKnownFile; }
  // The year text holds changes made on the file as known says (a recovery record's
  // base): when that is not the file on disk, the next save asks as for another
  // program's change, and keeps that program's version beside it.
  void KnowFileAs(const YearFileIdentity& known) { fKnownFile = known; }
  // Keeps the file another program wrote beside it (storage/OutsideCopy) before a save
  // goes over it; *copyName names the copy. Nothing to keep (the file was removed) is
  // B_OK with an empty name; otherwise *failure gets the alert.
  status_t KeepOutsideVersion(std::string* copyName, std::string* failure);
  // The digests of the loaded year's days as it was loaded or saved are known: a
  // version that arrives can be merged by day.
  bool BaseKnown() const { return fBaseKnown; }
  // The year text is no longer made from the base (a recovery record was put in its
  // place): until the next load or save, a version that arrives is asked about.
  void ForgetBase() { fBaseKnown = false; }
  // The year's styles companion is not the one the last load or save saw: another
  // machine's arrived.
  bool CompanionChangedOnDisk() const;
  // Merges the version of the year file now on disk into ours (the year text with the
  // week written back) by day against the base; the version on disk becomes the base
  // and the file the diary knows. B_OK, or why that version could not be read.
  status_t MergeArrived(StyledText ours, ArrivedMerge* merged);
  // Merges a conflict copy (folder/copyName, read only when it is a regular file of
  // the user's) into ours, with no base: a day the two hold differently and whose
  // lineage does not say which came later keeps both texts.
  status_t MergeCopy(StyledText ours, const std::string& copyName, ArrivedMerge* merged);

  // Where the days of the week with these header lines lie in text: the week shown
  // from now on.
  void LocateWeek(const char* text, int32 length, const WeekHeaders& week);
  // The shown week's days found again in text (the year text changed under them).
  void LocateWeekAgain(const char* text, int32 length);
  // Where the shown week's days lie: as located, moved by the days written since.
  DaySlices ShownWeek() const;

  // The insertions that mend the headers of the shown week's changed days (changed[i]
  // for day i) in text, as storage/WeekMerge's HeaderRepairs says; after applying
  // them, locate the week again.
  std::vector<YearInsertion> HeaderRepairs(std::string_view text, const bool changed[7]) const;

  // The year text and runs as writing the shown week back leaves them, when the days
  // given (none for an unchanged day) go into their slices: MergeWeek on this year's
  // shown week, header repairs in the default run. In year mode (weekEditable false)
  // the days are found anew in yearText first, as the write-back finds them. Nothing
  // here changes.
  MergedWeek MergeShownWeek(StyledText year, const std::optional<DayText> days[7]) const;
  // The same as a plan, for a merge made elsewhere (the recovery record's thread).
  WeekMergePlan ShownWeekPlan() const;

  // The slice a changed day replaces, within a text of textLength bytes.
  void DayRange(int32 day, int32 textLength, int32* start, int32* end) const;
  // Day's slice [start, end) now holds length bytes: the later days' offsets move with
  // it, and the year has unsaved changes.
  void DayWritten(int32 day, int32 start, int32 end, int32 length);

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
  // A day of this year's file that stands in a neighbour's file too: its text as the
  // last load or save left it here, and whether the neighbour's copy must be written.
  struct SharedCopy {
    SharedDay day;
    std::string text;
    bool pending = false;
  };

  // Joins the neighbours' copies of the shared days into year (see Load).
  void JoinNeighbourCopies(LoadedYear* year);
  // Writes the shared days that changed into the neighbours' files (see Save).
  status_t WriteSharedDays(const StyledText& year, std::string* failure);

  std::vector<SharedCopy> fSharedCopies;
  // The shown week's header lines, and which of them the last LocateWeek found (the
  // offsets it found are dayStart and dayEnd, which DayWritten moves).
  WeekHeaders fWeek;
  DaySlices fLocated;
  // The date language of fileName.
  bool fJapanese = false;
  // The file as the last load or save left it.
  YearFileIdentity fKnownFile;
  // Where saves go: the file the load found, its links followed once.
  SaveTarget fSaveTarget;
  YearFileIdentity fKnownCompanion;
  void KnowCompanion();
  // How the last load went; see Save.
  status_t fLoadStatus = B_NO_INIT;
  // The bases kept beside the settings, and the loaded year's.
  std::unique_ptr<DayBases> fBases;
  YearBase fBase;
  bool fBaseKnown = false;
  // The files whose lost styles were told already.
  std::vector<std::string> fToldPlain;

  void StoreBase();
};

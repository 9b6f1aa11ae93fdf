#include "storage/YearStorage.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <CollectAttributeStore.h>
#include <FindDirectory.h>
#include <Path.h>
#include <RunArrayFlattener.h>
#include <Translation.h>

#include "storage/ConflictCopies.h"
#include "storage/OutsideCopy.h"
#include "storage/PrivateFile.h"
#include "storage/YearFile.h"
#include "storage/YearFileName.h"
#include "storage/YearPreload.h"
#include "storage/YearSkeleton.h"
#include "storage/YearVersion.h"

namespace {

const char kDataFolder[] = "Plenna";

// The format names the file and then the reason ("... \"%s\": %s.").
std::string ReasonText(const char* format, const std::string& name, status_t status)
{
  std::string reason = status_text(status);
  // A store someone else could tamper with refuses the styles: say which one.
  const char* store = status == B_NOT_ALLOWED ? attribute_store_refusal() : "";
  if (store[0] != '\0')
    reason += " (" + std::string(store) + ")";
  return FormattedText(format, name.c_str(), reason.c_str());
}

} // namespace

YearStorage::YearStorage(const BFont& defaultFont) : defaultRun(1)
{
  defaultRun.runs[0].offset = 0;
  defaultRun.runs[0].font = defaultFont;
  defaultRun.runs[0].color = {0, 0, 0, 0};
}

YearStorage::~YearStorage() = default;

std::string YearStorage::DataFolderPath()
{
  BPath path;
  if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, false) != B_OK ||
      path.Append(kDataFolder) != B_OK)
    return std::string();
  return path.Path();
}

status_t YearStorage::OpenDataFolder()
{
  BPath path;
  status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &path, true);
  if (status == B_OK) {
    status = path.Append(kDataFolder);
  }
  if (status != B_OK) {
    return status;
  }
  // The diary is private: the folder is the user's alone. An existing folder is used
  // as it is.
  create_directory(path.Path(), 0700);
  status = SetDataFolder(path.Path());
  // The bases of the day merge lie beside the settings.
  BPath settings;
  if (find_directory(B_USER_SETTINGS_DIRECTORY, &settings, false) == B_OK)
    SetBasesFolder(settings.Path());
  return status;
}

status_t YearStorage::SetDataFolder(const char* path)
{
  dataPath = path;
  fSaveTarget = SaveTarget();
  dataDir = std::make_unique<BDirectory>(path);
  return dataDir->InitCheck();
}

void YearStorage::SetBasesFolder(const std::string& folder)
{
  fBases = std::make_unique<DayBases>(folder);
}

void YearStorage::SetYear(int32 year, bool japanese)
{
  fileName = YearFileName(year, japanese);
  fileYear = year;
  fSaveTarget = SaveTarget();
  fJapanese = japanese;
}

LoadedYear YearStorage::Load()
{
  LoadedYear year;
  YearFromDisk read;
  if (std::optional<YearFromDisk> ahead = TakeYearPreload(dataPath, fileName))
    read = std::move(*ahead);
  else if (!dataPath.empty())
    read = ReadYearFromDisk(dataPath, fileName);
  else
    read.identity = YearFileIdentityOf(dataPath.c_str(), fileName.c_str());
  fKnownFile = read.identity;
  fLoadStatus = read.status;
  fSaveTarget = ResolveSaveTarget(dataPath, fileName);
  YearFileData& data = read.data;
  yearModified = false;
  const YearCalendar calendar(fileYear, fJapanese);
  std::optional<YearBase> kept = fBases != nullptr ? fBases->Find(fileName) : std::nullopt;
  if (fLoadStatus == B_OK) {
    if (data.stylesOutOfMemory) {
      year.alert = "no memory for text_run_array";
      year.alertButton = Translated("Cancel");
    }
    StyleCompanion companion;
    const bool hasCompanion =
        !dataPath.empty() && ReadStyleCompanion(dataPath, fileName, calendar, &companion) == B_OK;
    // Styles there were, and none can be had: an attribute that does not read, a
    // companion that knows none of the days, or a file this diary styled before that
    // came back plain (copied alone from another machine).
    const bool hadStyles =
        !data.styles.empty() || hasCompanion || (kept.has_value() && kept->styled);
    const bool hadText = !data.text.empty() && hadStyles;
    YearVersion version = StyleYearVersion(std::move(data), read.identity, calendar,
                                           hasCompanion ? &companion : nullptr, {},
                                           kept ? &*kept : nullptr, defaultRun.runs[0]);
    if (version.hasRuns) {
      // The runs move in as they are: none made first only to be replaced.
      year.runs = std::make_unique<text_run_array>();
      year.runs->count = static_cast<int32>(version.year.runs.size());
      year.runs->runs = std::move(version.year.runs);
    } else if (hadText && !data.stylesOutOfMemory &&
               std::find(fToldPlain.begin(), fToldPlain.end(), fileName) == fToldPlain.end()) {
      // Said once: a year file copied alone, or styles in a store that is not the user's.
      year.note = FormattedText(Translated("The styles of %s were not found; it is shown plain."),
                                fileName.c_str());
      fToldPlain.push_back(fileName);
    }
    fBase = {fileName, std::move(version.versions.lineage), version.pair, version.hasRuns,
             version.found == StylesFound::kAttributes ? std::optional(read.identity)
                                                       : std::nullopt};
    fBaseKnown = true;
    StoreBase();
    year.text = std::move(version.year.text);
    JoinNeighbourCopies(&year);
    return year;
  }
  if (fLoadStatus != B_ENTRY_NOT_FOUND) {
    // The file is there but unreadable: say so, and keep saves off it.
    year.alert =
        ReasonText(Translated("Could not read the diary file \"%s\": %s."), fileName, fLoadStatus);
    year.alertButton = Translated("OK");
  }
  year.text = YearSkeleton(fileYear, fJapanese);
  year.runs = std::make_unique<text_run_array>(defaultRun);
  // A new year starts from its skeleton: a version of it made elsewhere merges by day.
  fBase = {fileName, DayVersionsOf(year.text, calendar).lineage, {}, true, std::nullopt};
  fBaseKnown = fLoadStatus == B_ENTRY_NOT_FOUND;
  if (fLoadStatus == B_ENTRY_NOT_FOUND)
    JoinNeighbourCopies(&year);
  else
    fSharedCopies.clear();
  return year;
}

void YearStorage::KnowCompanion()
{
  fKnownCompanion = YearFileIdentityOf(dataPath.c_str(), StyleCompanionName(fileName).c_str());
}

bool YearStorage::CompanionChangedOnDisk() const
{
  return !dataPath.empty() &&
         YearFileIdentityOf(dataPath.c_str(), StyleCompanionName(fileName).c_str()) !=
             fKnownCompanion;
}

void YearStorage::StoreBase()
{
  KnowCompanion();
  // Without the file the merge still has its base for this run.
  if (fBases != nullptr)
    fBases->Store(fBase);
}

status_t YearStorage::Save(std::string_view text, const text_run_array* runs, std::string* failure)
{
  if (fLoadStatus != B_OK && fLoadStatus != B_ENTRY_NOT_FOUND) {
    *failure = FormattedText(Translated("Could not save the diary file \"%s\": it could not be "
                                        "read when it was loaded (%s), and a save would replace "
                                        "it."),
                             fileName.c_str(), status_text(fLoadStatus));
    return B_NOT_ALLOWED;
  }
  // Only into the file that was loaded, never through a link someone else put there.
  if (fSaveTarget.path.empty())
    fSaveTarget = ResolveSaveTarget(dataPath, fileName);
  if (std::string why; CheckSaveTarget(fSaveTarget, &why) != B_OK) {
    *failure = FormattedText(Translated("Could not save the diary file \"%s\": %s. Nothing was "
                                        "written; your changes are not saved yet."),
                             fileName.c_str(), why.c_str());
    return B_NOT_ALLOWED;
  }
  const YearCalendar calendar(fileYear, fJapanese);
  YearBase base = fBase;
  const status_t status =
      WriteYearVersion(dataPath, fileName, calendar, text, runs, &base, &fSaveTarget);
  if (status != B_OK) {
    *failure =
        ReasonText(Translated("Could not save the diary file \"%s\": %s."), fileName, status);
    return status;
  }
  fBase = std::move(base);
  fBaseKnown = true;
  StoreBase();
  fKnownFile = YearFileIdentityOf(dataPath.c_str(), fileName.c_str());
  AdoptSaveTarget(&fSaveTarget);
  // The year's own file is written; a neighbour that could not take its days keeps
  // the year unsaved, so that the next save tries again.
  StyledText saved{std::string(text), {}};
  if (runs != nullptr)
    saved.runs.assign(runs->runs.begin(), runs->runs.begin() + runs->Count());
  const status_t shared = WriteSharedDays(saved, failure);
  if (shared != B_OK)
    return shared;
  yearModified = false;
  return B_OK;
}

bool YearStorage::ChangedOnDisk() const
{
  return !dataPath.empty() && YearFileIdentityOf(dataPath.c_str(), fileName.c_str()) != fKnownFile;
}

status_t YearStorage::KeepOutsideVersion(std::string* copyName, std::string* failure)
{
  copyName->clear();
  const status_t status =
      KeepOutsideCopy(dataPath.c_str(), fileName.c_str(), ::time(nullptr), copyName);
  // The user chose to save over the file now there: it becomes the one saves go to,
  // its own links followed anew.
  if (status == B_OK || status == B_ENTRY_NOT_FOUND)
    fSaveTarget = ResolveSaveTarget(dataPath, fileName);
  if (status == B_ENTRY_NOT_FOUND)
    return B_OK;
  if (status != B_OK)
    *failure = ReasonText(Translated("Could not keep the other program's version of the diary "
                                     "file \"%s\": %s."),
                          fileName, status) +
               Translated(" Your changes are not saved yet.");
  return status;
}

void YearStorage::LocateWeek(const char* text, int32 length, const WeekHeaders& week)
{
  fWeek = week;
  LocateWeekAgain(text, length);
}

void YearStorage::LocateWeekAgain(const char* text, int32 length)
{
  fLocated = LocateDaySlices(text, length, fWeek);
  for (int i = 0; i < 7; i++) {
    dayStart[i] = fLocated.dayStart[i];
    dayEnd[i] = fLocated.dayEnd[i];
  }
}

DaySlices YearStorage::ShownWeek() const
{
  DaySlices shown = fLocated;
  for (int i = 0; i < 7; i++) {
    shown.dayStart[i] = dayStart[i];
    shown.dayEnd[i] = dayEnd[i];
  }
  return shown;
}

std::vector<YearInsertion> YearStorage::HeaderRepairs(std::string_view text,
                                                      const bool changed[7]) const
{
  return ::HeaderRepairs(text, ShownWeek(), fWeek, changed);
}

MergedWeek YearStorage::MergeShownWeek(StyledText year, const std::optional<DayText> days[7]) const
{
  return MergeWeek(std::move(year), ShownWeekPlan(), days);
}

WeekMergePlan YearStorage::ShownWeekPlan() const
{
  WeekMergePlan plan{std::nullopt, fWeek, defaultRun.runs[0]};
  if (weekEditable)
    plan.located = ShownWeek();
  return plan;
}

// Clamping keeps stale offsets inside the text: a day at [10, 30) in 20 bytes gives [10, 20), and
// one that starts past the end gives an empty slice there.
void YearStorage::DayRange(int32 day, int32 textLength, int32* start, int32* end) const
{
  *start = std::clamp(dayStart[day], 0, std::max(textLength, 0));
  *end = std::clamp(dayEnd[day], *start, std::max(textLength, 0));
}

// If [10, 30) now holds 25 bytes, moved is 5: the day becomes [10, 35) and a later day at [40, 60)
// becomes [45, 65). Earlier days keep their offsets.
void YearStorage::DayWritten(int32 day, int32 start, int32 end, int32 length)
{
  // The days after this one moved with it; their offsets stay true until the next
  // LocateWeek, whatever the caller does in between.
  const int32 moved = length - (end - start);
  dayStart[day] = start;
  dayEnd[day] = start + length;
  for (int32 j = day + 1; j < 7; j++) {
    dayStart[j] += moved;
    dayEnd[j] += moved;
  }
  yearModified = true;
}

status_t YearStorage::MergeArrived(StyledText ours, ArrivedMerge* merged)
{
  const YearCalendar calendar(fileYear, fJapanese);
  YearVersion theirs;
  const status_t status =
      ReadYearVersion(dataPath, fileName, calendar, {}, &fBase, defaultRun.runs[0], &theirs);
  if (status != B_OK)
    return status;
  DayVersions oursDays = DayVersionsOf(ours.text, calendar);
  InheritParents(&oursDays.lineage, fBase.days);
  const std::string marker = DayMergeMarker(fileName, VersionTime(theirs.modified));
  DayMergeResult result =
      MergeYearDays(calendar, {&ours, &oursDays}, {&theirs.year, &theirs.versions}, &fBase.days,
                    marker, defaultRun.runs[0]);
  *merged = MergedOutcome(calendar, std::move(result), theirs.year.text);
  // The version on disk is what the merged year was made from now.
  fBase = {fileName, std::move(theirs.versions.lineage), theirs.pair, theirs.hasRuns,
           theirs.found == StylesFound::kAttributes ? std::optional(theirs.identity)
                                                    : std::nullopt};
  StoreBase();
  fKnownFile = theirs.identity;
  yearModified = merged->unsaved;
  return B_OK;
}

status_t YearStorage::MergeCopy(StyledText ours, const std::string& copyName, ArrivedMerge* merged)
{
  const status_t status =
      MergeConflictCopy(dataPath, fileName, YearCalendar(fileYear, fJapanese), std::move(ours),
                        fBase.days, copyName, defaultRun.runs[0], merged);
  if (status == B_OK)
    yearModified = yearModified || merged->unsaved;
  return status;
}

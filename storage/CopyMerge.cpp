/*
 * Folds a sync tool's conflict copy of a year into the year as the diary has it. FoldCopyIntoFile
 * takes the year from disk, or from a skeleton when there is no file, and hands it to
 * MergeConflictCopy. That splits both texts into days, gives ours their parents from the base and
 * the companions, and lets MergeYearDays choose day by day. MergedOutcome then turns day numbers
 * into names for the user's note, and the year is written back when its text has changed. The copy
 * itself is left where it was.
 */
#include "storage/CopyMerge.h"

#include <algorithm>
#include <sys/stat.h>

#include "storage/ConflictCopies.h"
#include "storage/PrivateFile.h"
#include "storage/YearFileName.h"
#include "storage/YearSkeleton.h"
#include "storage/YearVersion.h"

namespace {

// Year files hold some megabytes; a copy far larger is no year.
constexpr size_t kMostBytes = 256 * 1024 * 1024;

std::vector<std::string> ShownDays(const YearCalendar& calendar, const std::vector<int32>& days)
{
  std::vector<std::string> shown;
  for (int32 day : days)
    shown.push_back(calendar.ShownName(day));
  return shown;
}

} // namespace

ArrivedMerge MergedOutcome(const YearCalendar& calendar, DayMergeResult result,
                           const std::string& theirs)
{
  ArrivedMerge merged;
  merged.taken = ShownDays(calendar, result.taken);
  merged.both = ShownDays(calendar, result.both);
  // The comparison has to come before result.year is moved out below. It looks at the text alone,
  // not at the runs.
  merged.unsaved = result.year.text != theirs;
  merged.year = std::move(result.year);
  return merged;
}

std::vector<StyleCompanion> CompanionsOfCopies(const std::string& folder,
                                               const std::string& yearFileName,
                                               const YearCalendar& calendar)
{
  std::vector<StyleCompanion> companions;
  const std::string companionName = StyleCompanionName(yearFileName);
  for (const ConflictCopy& copy : FindConflictCopies(folder)) {
    StyleCompanion companion;
    // The folder may hold copies of other files too, so a copy counts when it was made from this
    // year's companion. One that does not read is passed over, since the merge can go on with
    // fewer companions.
    if (copy.original == companionName &&
        ReadStyleCompanionFile(folder, copy.name, calendar, &companion) == B_OK)
      companions.push_back(std::move(companion));
  }
  return companions;
}

status_t MergeConflictCopy(const std::string& folder, const std::string& yearFileName,
                           const YearCalendar& calendar, StyledText ours,
                           const YearLineage& oursBase, const std::string& copyName,
                           const text_run& plain, ArrivedMerge* merged)
{
  std::string text;
  // A copy is only read when it is a regular file of the user's, never through a link.
  const status_t status = ReadOwnFile(folder, copyName, kMostBytes, &text);
  if (status != B_OK)
    return status;
  std::vector<StyleCompanion> companions = CompanionsOfCopies(folder, yearFileName, calendar);
  StyleCompanion own;
  if (ReadStyleCompanion(folder, yearFileName, calendar, &own) == B_OK)
    companions.push_back(std::move(own));
  // The pointers are taken after the last push_back, because a growing vector moves its elements
  // and would leave earlier addresses dangling.
  std::vector<const StyleCompanion*> known;
  for (const StyleCompanion& companion : companions)
    known.push_back(&companion);
  YearFileData data;
  data.text = std::move(text);
  YearVersion theirs =
      StyleYearVersion(std::move(data), {}, calendar, nullptr, known, nullptr, plain);
  // A copy that holds no day of this year is no version of it.
  if (std::none_of(theirs.versions.days.begin(), theirs.versions.days.end(),
                   [](const YearDay& day) { return day.day != kBeforeDays; }))
    return B_BAD_DATA;
  // Digests are taken afresh from the text, and InheritParents then derives each parent from
  // oursBase.
  DayVersions oursDays = DayVersionsOf(ours.text, calendar);
  InheritParents(&oursDays.lineage, oursBase);
  for (size_t slot = 0; slot < oursDays.lineage.size(); slot++) {
    // What the companions know of our days' lineage counts as much as the base's.
    DayLineage& day = oursDays.lineage[slot];
    // Slot 0 is the text before the first day, so slot - 1 is the day number. The first companion
    // with a parent for this digest settles it: the copies' companions come before the year's own,
    // and a parent from the base is not replaced.
    for (const StyleCompanion* companion : known) {
      if (const CompanionDay* found = companion->Find(static_cast<int32>(slot) - 1, day.digest);
          found != nullptr && found->parent != 0 && day.parent == 0)
        day.parent = found->parent;
    }
  }
  struct stat info {};
  // When lstat fails the time is 0 and the merge goes on, as the time serves just the marker line.
  const time_t when = ::lstat((folder + "/" + copyName).c_str(), &info) == 0 ? info.st_mtime : 0;
  const std::string marker = DayMergeMarker(copyName, VersionTime(when));
  // The base is null because what it knows is already in our parents. Without a parent link, two
  // different written texts are both kept.
  DayMergeResult result = MergeYearDays(calendar, {&ours, &oursDays},
                                        {&theirs.year, &theirs.versions}, nullptr, marker, plain);
  *merged = MergedOutcome(calendar, std::move(result), ours.text);
  return B_OK;
}

status_t FoldCopyIntoFile(const std::string& folder, int32 year, bool japanese,
                          const std::string& copyName, DayBases* bases, const text_run& plain,
                          ArrivedMerge* merged)
{
  const std::string name = YearFileName(year, japanese);
  const YearCalendar calendar(year, japanese);
  std::optional<YearBase> kept = bases != nullptr ? bases->Find(name) : std::nullopt;
  YearVersion version;
  status_t status =
      ReadYearVersion(folder, name, calendar, {}, kept ? &*kept : nullptr, plain, &version);
  if (status == B_ENTRY_NOT_FOUND) {
    version.year = {YearSkeleton(year, japanese), {plain}};
    version.versions = DayVersionsOf(version.year.text, calendar);
  } else if (status != B_OK) {
    return status; // never a skeleton over a file that is there but cannot be read
  }
  // With no kept base, one is made from the days just read, and the identity of the written file
  // stays unknown.
  YearBase base = kept.value_or(YearBase{name, version.versions.lineage, {}, false, std::nullopt});
  status = MergeConflictCopy(folder, name, calendar, version.year, version.versions.lineage,
                             copyName, plain, merged);
  // When the copy brought no change to the text, neither the year file nor the base is touched.
  if (status != B_OK || !merged->unsaved)
    return status;
  text_run_array runs(static_cast<int32>(merged->year.runs.size()));
  runs.runs = merged->year.runs;
  status = WriteYearVersion(folder, name, calendar, merged->year.text, &runs, &base);
  // The base is stored after the year file is written, so a failed write leaves the kept one as it
  // was.
  if (status == B_OK && bases != nullptr)
    bases->Store(base);
  return status;
}

// Conflict copies merged by day: a sync tool's copy of a year file against the year as
// this diary has it (or as its file holds it), with no base, the companions beside the
// file and its copies telling each day's styles and what it was made from.
#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>
#include <TextRun.h>

#include "storage/DayBases.h"
#include "storage/DayMerge.h"
#include "storage/StyleCompanion.h"
#include "storage/WeekMerge.h"
#include "storage/YearDays.h"

// What merging another version into the year did, for the note that tells the user.
struct ArrivedMerge {
  // The merged year, and whether it differs from the version on disk.
  StyledText year;
  bool unsaved = false;
  // The days taken from the other version and those that keep both texts, as their
  // headers show them.
  std::vector<std::string> taken;
  std::vector<std::string> both;
};

// What a merge did, said with the days' names; unsaved when it differs from theirs.
ArrivedMerge MergedOutcome(const YearCalendar& calendar, DayMergeResult result,
                           const std::string& theirs);

// The companions beside a year file's conflict copies, which may know a copy's days.
std::vector<StyleCompanion> CompanionsOfCopies(const std::string& folder,
                                               const std::string& yearFileName,
                                               const YearCalendar& calendar);

// Merges the copy folder/copyName (read only when it is a regular file of the user's)
// into ours, made from oursBase. B_BAD_DATA for a copy that holds no day of the year.
status_t MergeConflictCopy(const std::string& folder, const std::string& yearFileName,
                           const YearCalendar& calendar, StyledText ours,
                           const YearLineage& oursBase, const std::string& copyName,
                           const text_run& plain, ArrivedMerge* merged);

// The same for a year that is not loaded: its file (or its skeleton) is read, the copy
// merged in and the file written with its companion when anything came in.
status_t FoldCopyIntoFile(const std::string& folder, int32 year, bool japanese,
                          const std::string& copyName, DayBases* bases, const text_run& plain,
                          ArrivedMerge* merged);

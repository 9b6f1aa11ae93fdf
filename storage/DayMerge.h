// Two versions of a year merged day by day: the pure function beside the week's merge.
// Each version's days carry a digest of their text and, where it is known, the digest
// the day had before it last changed (its parent: what the version was made from).
// A day is taken from whichever side changed it; a day both sides changed keeps both
// texts, this machine's first, then a marked line naming the other version, then the
// other's, each with its runs. The year file and its days stay as they are: only whole
// days move.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <SupportDefs.h>
#include <TextRun.h>

#include "storage/DayDigest.h"
#include "storage/WeekMerge.h"
#include "storage/YearDays.h"

// A day of one version: its digest (0: the version does not hold the day) and its
// parent (0: not known).
struct DayLineage {
  uint64 digest = 0;
  uint64 parent = 0;

  bool operator==(const DayLineage& other) const = default;
};

// Each day of a year by its number + 1 (entry 0: the text before the first day).
using YearLineage = std::vector<DayLineage>;

// A year text split into its days, with their digests; parents are the caller's.
struct DayVersions {
  std::vector<YearDay> days;
  YearLineage lineage;
};

DayVersions DayVersionsOf(std::string_view text, const YearCalendar& calendar);

// The digest of a day's text: the bytes after its header line (all of it for the text
// before the first day).
uint64 DayTextDigest(std::string_view text, const YearDay& day);

// A version made from known by editing: a day still as known keeps known's parent; a
// day that differs was made from known's day.
void InheritParents(YearLineage* lineage, const YearLineage& known);

enum class DayOutcome { kSame, kOurs, kTheirs, kBoth };

// The rule for one day, from both sides' lineage and the base (the digests as this
// machine last loaded or saved them; null when none is known).
DayOutcome MergeDay(const DayLineage& ours, const DayLineage& theirs, const DayLineage* base);

struct MergeSide {
  const StyledText* year;
  const DayVersions* versions;
};

struct DayMergeResult {
  StyledText year;
  // The days taken from the other version, and those that keep both texts.
  std::vector<int32> taken;
  std::vector<int32> both;
  // Nothing came from the other version: the result is ours as it was.
  bool oursUnchanged = true;
};

// The marked line between the two texts of a day both sides changed.
std::string DayMergeMarker(std::string_view otherName, std::string_view when);
// Whether a line (without its line feed) is such a marked line.
bool IsDayMergeMarker(std::string_view line);

// Merges theirs into ours day by day; base is null when no base is known. The marked
// line takes markerRun.
DayMergeResult MergeYearDays(const YearCalendar& calendar, const MergeSide& ours,
                             const MergeSide& theirs, const YearLineage* base,
                             std::string_view marker, const text_run& markerRun);

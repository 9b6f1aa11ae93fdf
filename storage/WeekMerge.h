// The shown week's merge into the year, on text and runs alone: the one statement of
// what writing the week back does to the year text. The week window's PutWeek does
// it on its views (through the private clipboard, window/YearViews) and is checked
// against this; the recovery record and the export take the year from here without
// touching a view.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <SupportDefs.h>
#include <TextRun.h>

#include "calendar/WeekTexts.h"
#include "storage/DaySlices.h"

// Text to insert into the year text at an offset, in the style of generated text.
struct YearInsertion {
  int32 offset = 0;
  std::string text;
};

// Text with its style runs, offsets from its first byte.
struct StyledText {
  std::string text;
  std::vector<text_run> runs;
};

// A changed day as it goes back: the day pane's text and runs.
struct DayText {
  std::string_view text;
  std::span<const text_run> runs;
};

// Text written into a day whose header line the year text lost, or whose header line
// lacks its line feed, would not be found in that day again. These are the insertions
// that mend the headers of the changed days (changed[i] for day i) of the week found
// at `located`, highest offset first, so that each applies as it stands: the lost
// header lines of the shown days up to the last changed one, as skeleton entries
// (header line and an empty line) in date order where the next header found begins
// (or at the end of the text), on a line of their own; a header still in the text is
// never added again; and the missing line feed after a changed day's header. None when
// nothing needs mending; after applying them, the week is located again.
std::vector<YearInsertion> HeaderRepairs(std::string_view text, const DaySlices& located,
                                         const WeekHeaders& week, const bool changed[7]);

struct MergedWeek {
  // The year text and its runs with the changed days in place, the runs in offset
  // order, one to an offset, all inside the text.
  StyledText year;
  // Where the week's days lie in it.
  DaySlices located;
};

// Where and how the shown week goes back into a year, as plain values that any
// thread may hold: where its days lie (none when they must be found in the year text
// again: in year mode the text may have moved under them), its header lines, and the
// style of the text the diary generates.
struct WeekMergePlan {
  std::optional<DaySlices> located;
  WeekHeaders week;
  text_run generated;
};

// The year text and runs after the week's changed days (days[i] for day i, none for an
// unchanged day) went back into their slices of `located`: the header repairs first
// (in the style `generated`), then each day, Saturday first, with a line feed appended
// to a text that does not end in one, so that the next header starts a line.
// The year is taken over: a year of text is not copied to be merged.
MergedWeek MergeWeek(StyledText year, const DaySlices& located,
                     const std::optional<DayText> days[7], const WeekHeaders& week,
                     const text_run& generated);
// The same by a plan.
MergedWeek MergeWeek(StyledText year, const WeekMergePlan& plan,
                     const std::optional<DayText> days[7]);

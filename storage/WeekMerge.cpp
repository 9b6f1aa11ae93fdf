#include "storage/WeekMerge.h"

#include <algorithm>
#include <utility>

namespace {

// [start, end) of the text the runs style now holds length bytes styled by inserted
// (offsets from the start of the new bytes); the text after it keeps its style.
void SpliceRuns(std::vector<text_run>* runs, int32 start, int32 end,
                std::span<const text_run> inserted, int32 length)
{
  std::vector<text_run> spliced;
  spliced.reserve(runs->size() + inserted.size() + 1);
  const text_run* atEnd = nullptr;
  for (const text_run& run : *runs) {
    if (run.offset <= end)
      atEnd = &run;
    if (run.offset < start)
      spliced.push_back(run);
  }
  for (const text_run& run : inserted) {
    if (run.offset < length) {
      spliced.push_back(run);
      spliced.back().offset += start;
    }
  }
  if (atEnd != nullptr) {
    spliced.push_back(*atEnd);
    spliced.back().offset = start + length;
  }
  const int32 moved = length - (end - start);
  for (const text_run& run : *runs) {
    if (run.offset > end) {
      spliced.push_back(run);
      spliced.back().offset += moved;
    }
  }
  *runs = std::move(spliced);
}

// Runs in offset order, one to an offset (the later wins), all inside the text.
void TidyRuns(std::vector<text_run>* runs, int32 textLength)
{
  std::vector<text_run> tidy;
  tidy.reserve(runs->size());
  for (const text_run& run : *runs) {
    if (run.offset < 0 || (run.offset >= textLength && run.offset > 0))
      continue;
    if (!tidy.empty() && tidy.back().offset == run.offset)
      tidy.back() = run;
    else if (tidy.empty() || tidy.back().offset < run.offset)
      tidy.push_back(run);
  }
  *runs = std::move(tidy);
}

} // namespace

std::vector<YearInsertion> HeaderRepairs(std::string_view text, const DaySlices& located,
                                         const WeekHeaders& week, const bool changed[7])
{
  int32 lastChanged = -1;
  for (int32 i = 0; i < 7; i++) {
    if (changed[i])
      lastChanged = i;
  }
  // The lost headers up to the last changed day, in date order, each group where the
  // next header found begins (or at the end of the text): a header still in the text
  // is never written a second time.
  std::vector<YearInsertion> entries;
  for (int32 i = 0; i <= lastChanged; i++) {
    if (located.headerFound[i])
      continue;
    const int32 at = located.dayStart[i];
    if (entries.empty() || entries.back().offset != at) {
      entries.push_back({at, ""});
      if (at > 0 && text[static_cast<size_t>(at - 1)] != '\n') {
        // The header line must start a line of its own.
        entries.back().text += '\n';
      }
    }
    entries.back().text += week.lines[static_cast<size_t>(i)];
    entries.back().text += '\n';
  }
  std::vector<YearInsertion> repairs;
  for (int32 i = lastChanged; i >= 0; i--) {
    while (!entries.empty() && entries.back().offset >= located.dayStart[i]) {
      repairs.push_back(std::move(entries.back()));
      entries.pop_back();
    }
    // A header line without its line feed, unless the lost header after it brings one.
    const bool lineFeedComing = !repairs.empty() && repairs.back().offset == located.dayStart[i] &&
                                repairs.back().text.front() == '\n';
    if (changed[i] && located.headerFound[i] && located.lineEndMissing[i] && !lineFeedComing)
      repairs.push_back({located.dayStart[i], "\n"});
  }
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    repairs.push_back(std::move(*entry));
  return repairs;
}

MergedWeek MergeWeek(StyledText year, const DaySlices& located,
                     const std::optional<DayText> days[7], const WeekHeaders& week,
                     const text_run& generated)
{
  MergedWeek merged;
  merged.year = std::move(year);
  std::string& text = merged.year.text;
  std::vector<text_run>& runs = merged.year.runs;
  merged.located = located;
  DaySlices& where = merged.located;

  bool changed[7] = {};
  for (int i = 0; i < 7; i++)
    changed[i] = days[i].has_value();
  const std::vector<YearInsertion> repairs = HeaderRepairs(text, located, week, changed);
  for (const YearInsertion& repair : repairs) {
    const int32 at = std::clamp(repair.offset, 0, static_cast<int32>(text.size()));
    text.insert(static_cast<size_t>(at), repair.text);
    SpliceRuns(&runs, at, at, std::span<const text_run>(&generated, 1),
               static_cast<int32>(repair.text.size()));
  }
  if (!repairs.empty())
    where = LocateDaySlices(text.data(), static_cast<int32>(text.size()), week);

  // Saturday first: replacing a day never moves the days before it.
  for (int i = 6; i >= 0; i--) {
    if (!changed[i])
      continue;
    std::string dayText(days[i]->text);
    if (dayText.empty() || dayText.back() != '\n')
      dayText += '\n';
    const int32 textLength = static_cast<int32>(text.size());
    const int32 start = std::clamp(where.dayStart[i], 0, textLength);
    const int32 end = std::clamp(where.dayEnd[i], start, textLength);
    const int32 length = static_cast<int32>(dayText.size());
    text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), dayText);
    SpliceRuns(&runs, start, end, days[i]->runs, length);
    // The days after this one move with it.
    const int32 moved = length - (end - start);
    where.dayStart[i] = start;
    where.dayEnd[i] = start + length;
    for (int j = i + 1; j < 7; j++) {
      where.dayStart[j] += moved;
      where.dayEnd[j] += moved;
    }
  }
  TidyRuns(&runs, static_cast<int32>(text.size()));
  return merged;
}

MergedWeek MergeWeek(StyledText year, const WeekMergePlan& plan,
                     const std::optional<DayText> days[7])
{
  const DaySlices located =
      plan.located.has_value()
          ? *plan.located
          : LocateDaySlices(year.text.data(), static_cast<int32>(year.text.size()), plan.week);
  return MergeWeek(std::move(year), located, days, plan.week, plan.generated);
}

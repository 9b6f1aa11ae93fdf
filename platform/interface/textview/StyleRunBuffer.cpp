/*
 * Keeps the list of style runs in step with edits of the text. Insertions, restyling and a full
 * reset all end in ReplaceRange, which swaps the runs of one range and joins equal neighbours;
 * Removed does its own joining, as its range vanishes. The edits first note the style in force
 * behind the range, because the run that gives it may be erased.
 */
#include "StyleRunBuffer.h"

#include <algorithm>

int32 StyleRunBuffer::FirstAtOrAfter(int32 offset) const
{
  return fRuns.PartitionPoint([offset](const StyleRun& run) { return run.offset < offset; });
}

int32 StyleRunBuffer::IndexAt(int32 offset) const
{
  if (fRuns.Count() == 0)
    return -1;
  int32 after =
      fRuns.PartitionPoint([offset](const StyleRun& run) { return run.offset <= offset; });
  // An offset before the first run still gets run 0.
  return std::max<int32>(after - 1, 0);
}

int32 StyleRunBuffer::StyleAt(int32 offset) const
{
  int32 index = IndexAt(offset);
  return index < 0 ? -1 : fRuns.At(index).style;
}

void StyleRunBuffer::ReplaceRange(int32 from, int32 to, const std::vector<StyleRun>& runs)
{
  // Runs A at 0 and B at 10 in 20 bytes, with [5, 15) set to C: B is noted here, its run at 10 is
  // erased, C goes in at 5, and B starts again at 15.
  int32 following = to < fLength ? StyleAt(to) : -1;
  int32 low = FirstAtOrAfter(from);
  int32 high = FirstAtOrAfter(to);
  fRuns.Erase(low, high);

  // Runs in order inside [from, to); of several at one offset the last wins.
  std::vector<StyleRun> clean;
  clean.reserve(runs.size());
  for (const StyleRun& run : runs) {
    if (run.offset < from || run.offset >= to)
      continue;
    if (!clean.empty() && run.offset < clean.back().offset)
      continue;
    if (!clean.empty() && run.offset == clean.back().offset)
      clean.back() = run;
    else
      clean.push_back(run);
  }
  int32 previous = low > 0 ? fRuns.At(low - 1).style : -1;
  int32 at = low;
  for (const StyleRun& run : clean) {
    // A run that only repeats the style before it is left out, which keeps neighbours different.
    if (run.style == previous)
      continue;
    fRuns.Insert(at++, run);
    previous = run.style;
  }
  if (to >= fLength)
    return;
  bool runAtTo = at < fRuns.Count() && fRuns.At(at).offset == to;
  if (runAtTo) {
    if (fRuns.At(at).style == previous)
      fRuns.Erase(at, at + 1);
  } else if (following >= 0 && following != previous) {
    fRuns.Insert(at, StyleRun{to, following});
  }
}

void StyleRunBuffer::Inserted(int32 offset, int32 length, const std::vector<StyleRun>& runs,
                              int32 fallback)
{
  if (length <= 0)
    return;
  offset = std::clamp<int32>(offset, 0, fLength);
  std::vector<StyleRun> placed;
  if (runs.empty()) {
    placed.push_back(StyleRun{offset, fallback});
  } else {
    placed.reserve(runs.size());
    for (size_t i = 0; i < runs.size(); i++) {
      int32 relative = i == 0 ? 0 : std::clamp<int32>(runs[i].offset, 0, length);
      placed.push_back(StyleRun{offset + relative, runs[i].style});
    }
  }
  // A run that starts exactly at offset moves too, so it begins after the new bytes. The length
  // must grow before ReplaceRange, which compares the range's end with fLength to see whether text
  // follows.
  fRuns.ShiftFrom(FirstAtOrAfter(offset), length);
  fLength += length;
  ReplaceRange(offset, offset + length, placed);
}

void StyleRunBuffer::Removed(int32 from, int32 to)
{
  from = std::clamp<int32>(from, 0, fLength);
  to = std::clamp<int32>(to, 0, fLength);
  if (to <= from)
    return;
  int32 following = to < fLength ? StyleAt(to) : -1;
  int32 low = FirstAtOrAfter(from);
  // A run that starts at to goes as well; its style is put back at from if it differs from the one
  // before. Removing [5, 10) from A at 0, B at 5, A at 10 thus leaves the single run A at 0.
  int32 high = fRuns.PartitionPoint([to](const StyleRun& run) { return run.offset <= to; });
  fRuns.Erase(low, high);
  fRuns.ShiftFrom(low, -(to - from));
  fLength -= to - from;
  if (fLength == 0) {
    fRuns.Clear();
    return;
  }
  int32 previous = low > 0 ? fRuns.At(low - 1).style : -1;
  if (following >= 0 && following != previous)
    fRuns.Insert(low, StyleRun{from, following});
}

void StyleRunBuffer::Apply(int32 from, int32 to, int32 style)
{
  from = std::max<int32>(from, 0);
  to = std::min(to, fLength);
  if (from >= to)
    return;
  ReplaceRange(from, to, {StyleRun{from, style}});
}

std::vector<StyleRun> StyleRunBuffer::Slice(int32 from, int32 to) const
{
  std::vector<StyleRun> slice;
  from = std::max<int32>(from, 0);
  to = std::min(to, fLength);
  if (from >= to || fRuns.Count() == 0)
    return slice;
  for (int32 i = IndexAt(from); i < fRuns.Count(); i++) {
    StyleRun run = fRuns.At(i);
    if (run.offset >= to)
      break;
    // The first run may start before from and is cut to 0: [5, 15) of A at 0 and B at 10 gives A
    // at 0 and B at 5.
    slice.push_back(StyleRun{std::max(run.offset, from) - from, run.style});
  }
  return slice;
}

std::vector<StyleRun> StyleRunBuffer::All() const
{
  std::vector<StyleRun> all;
  if (fLength > 0)
    fRuns.AppendTo(&all);
  return all;
}

void StyleRunBuffer::Reset(int32 length, const std::vector<StyleRun>& runs, int32 fallback)
{
  fRuns.Clear();
  fLength = 0;
  Inserted(0, length, runs, fallback);
}

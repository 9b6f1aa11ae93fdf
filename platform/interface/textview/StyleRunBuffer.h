// The style runs of a text: each run gives the byte offset where it starts and the
// index of its style in the view's StyleTable; a run lasts to the next run's start.
// While the text is not empty the first run starts at 0, runs start at strictly
// increasing offsets inside the text, and neighbours never share a style.
#pragma once

#include <SupportDefs.h>

#include "ShiftedGapArray.h"

#include <vector>

struct StyleRun {
  int32 offset = 0;
  int32 style = 0;

  void Move(int32 delta, int sign) { offset += sign * delta; }
  bool operator==(const StyleRun&) const = default;
};

class StyleRunBuffer {
public:
  int32 Count() const { return fRuns.Count(); }
  StyleRun RunAt(int32 index) const { return fRuns.At(index); }
  // The length of the text the runs cover.
  int32 TextLength() const { return fLength; }

  // Index of the run in force at offset, or -1 when there are no runs.
  int32 IndexAt(int32 offset) const;
  // The style in force at offset, or -1 when there are no runs.
  int32 StyleAt(int32 offset) const;

  // length bytes were inserted at offset; they take the given runs (offsets
  // relative to the insertion, the first taken to start at 0) or, when runs is
  // empty, the one style fallback.
  void Inserted(int32 offset, int32 length, const std::vector<StyleRun>& runs, int32 fallback);
  void Removed(int32 from, int32 to);

  // Sets [from, to) to one style.
  void Apply(int32 from, int32 to, int32 style);
  // Sets the style of every run over [from, to) to change(style).
  template <typename Change> void Modify(int32 from, int32 to, Change change);

  // The runs over [from, to), offsets relative to from, the first at 0.
  std::vector<StyleRun> Slice(int32 from, int32 to) const;
  // Every run, as Slice over the whole text gives them, in one pass.
  std::vector<StyleRun> All() const;

  // Replaces everything: a text of length bytes with the given runs.
  void Reset(int32 length, const std::vector<StyleRun>& runs, int32 fallback);

  size_t Capacity() const { return fRuns.Capacity() * sizeof(StyleRun); }

private:
  // Replaces the runs over [from, to) by runs, which carry absolute offsets and
  // start at from; keeps the style that follows to.
  void ReplaceRange(int32 from, int32 to, const std::vector<StyleRun>& runs);
  int32 FirstAtOrAfter(int32 offset) const;

  ShiftedGapArray<StyleRun, int32> fRuns;
  int32 fLength = 0;
};

template <typename Change> void StyleRunBuffer::Modify(int32 from, int32 to, Change change)
{
  if (from < 0)
    from = 0;
  if (to > fLength)
    to = fLength;
  if (from >= to)
    return;
  std::vector<StyleRun> slice = Slice(from, to);
  for (StyleRun& run : slice) {
    run.offset += from;
    run.style = change(run.style);
  }
  ReplaceRange(from, to, slice);
}

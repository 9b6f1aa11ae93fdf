/*
 * Answers for the text on screen by cutting it in three at the composition: the document up to
 * fFrom, then fComposition, then the document from fTo on, whose offsets lie Shift() bytes away.
 * Bytes, line feeds, style runs and offset conversions all follow this split. Compose clamps the
 * range to the document once, so a document edited while composing needs a new Compose.
 * EndComposition leaves fFrom and fTo as they were, so the Composed helpers have a meaning only
 * while fComposing is set.
 */
#include "ShownText.h"

#include <algorithm>
#include <cstring>

void ShownText::Compose(int32 from, int32 to, const std::string& text, int32 style)
{
  fComposing = true;
  fFrom = std::clamp<int32>(from, 0, fText.Length());
  // With fFrom as the lower bound, a reversed range becomes an empty one at fFrom, and fTo - fFrom
  // is never negative.
  fTo = std::clamp<int32>(to, fFrom, fText.Length());
  fComposition = text;
  fStyle = style;
}

char ShownText::ComposedByteAt(int32 offset) const
{
  if (offset < 0 || offset >= Length())
    return 0;
  if (offset < fFrom)
    return fText.ByteAt(offset);
  if (offset < fFrom + Composed())
    return fComposition[offset - fFrom];
  return fText.ByteAt(offset - Shift());
}

int32 ShownText::ComposedGetText(int32 offset, int32 length, char* out) const
{
  if (out == nullptr)
    return 0;
  const int32 total = Length();
  const int32 from = std::clamp<int32>(offset, 0, total);
  // Limiting length to what is left before adding it keeps a huge length from overflowing the sum.
  const int32 to = length > 0 ? from + std::min(length, total - from) : from;
  const int32 composedEnd = fFrom + Composed();
  int32 copied = 0;
  if (from < fFrom)
    copied += fText.GetText(from, std::min(to, fFrom) - from, out);
  int32 inside = std::max(from, fFrom);
  if (inside < std::min(to, composedEnd)) {
    int32 count = std::min(to, composedEnd) - inside;
    std::memcpy(out + copied, fComposition.data() + (inside - fFrom), count);
    copied += count;
  }
  int32 after = std::max(from, composedEnd);
  if (after < to)
    copied += fText.GetText(after - Shift(), to - after, out + copied);
  out[copied] = '\0';
  return copied;
}

int32 ShownText::LineFeedFrom(int32 from) const
{
  const int32 length = fText.Length();
  // The first line feed in the document's [start, end), or -1.
  auto find = [this](int32 start, int32 end) -> int32 {
    if (start >= end)
      return -1;
    const int32 feed = fText.Find('\n', start, end);
    return feed < end ? feed : -1;
  };
  from = std::clamp<int32>(from, 0, Length());
  if (!fComposing) {
    int32 feed = find(from, length);
    return feed >= 0 ? feed : length;
  }
  int32 feed = find(from, fFrom);
  if (feed >= 0)
    return feed;
  size_t inside = fComposition.find('\n', static_cast<size_t>(std::max(from - fFrom, 0)));
  if (inside != std::string::npos)
    return fFrom + static_cast<int32>(inside);
  // With [4, 6) replaced by 5 bytes, Shift() is 3: the search starts no earlier than document
  // offset 9 - 3 = 6, and a feed at 8 is returned as 11.
  feed = find(std::max(from, fFrom + Composed()) - Shift(), length);
  return feed >= 0 ? feed + Shift() : Length();
}

int32 ShownText::RunsBefore() const
{
  // IndexAt(-1) would give 0, not -1, and so count a run before a composition that starts the
  // text.
  if (fRuns.Count() == 0 || fFrom == 0)
    return 0;
  return fRuns.IndexAt(fFrom - 1) + 1;
}

int32 ShownText::ComposedRunCount() const
{
  // Runs at 0, 5 and 10 with [6, 8) replaced by 3 bytes make 2 + 1 + 2 = 5 shown runs, at 0, 5, 6,
  // 9 and 11: the run from 5 is cut in two by the composition.
  int32 count = RunsBefore() + (Composed() > 0 ? 1 : 0);
  if (HasResumedRun())
    count += fRuns.Count() - fRuns.IndexAt(fTo);
  return count;
}

StyleRun ShownText::ComposedRunAt(int32 index) const
{
  int32 before = RunsBefore();
  if (index < before)
    return fRuns.RunAt(index);
  index -= before;
  if (Composed() > 0) {
    if (index == 0)
      return StyleRun{fFrom, fStyle};
    index--;
  }
  // The run in force where the replaced range ends goes on after the composition.
  int32 resumed = fRuns.IndexAt(fTo);
  if (index == 0)
    return StyleRun{fFrom + Composed(), fRuns.RunAt(resumed).style};
  StyleRun run = fRuns.RunAt(resumed + index);
  run.offset += Shift();
  return run;
}

int32 ShownText::ComposedRunIndexAt(int32 offset) const
{
  int32 count = ComposedRunCount();
  if (count == 0)
    return -1;
  if (offset < fFrom)
    return fRuns.IndexAt(offset);
  int32 composed = Composed() > 0 ? 1 : 0;
  if (offset < fFrom + Composed())
    return RunsBefore();
  if (!HasResumedRun())
    return count - 1;
  return RunsBefore() + composed + fRuns.IndexAt(offset - Shift()) - fRuns.IndexAt(fTo);
}

int32 ShownText::ToShown(int32 offset) const
{
  if (!fComposing || offset <= fFrom)
    return offset;
  // fTo itself is already past the replaced range and lands right after the composition.
  return offset < fTo ? fFrom : offset + Shift();
}

int32 ShownText::ToDocument(int32 offset) const
{
  if (!fComposing || offset <= fFrom)
    return offset;
  return offset < fFrom + Composed() ? fFrom : offset - Shift();
}

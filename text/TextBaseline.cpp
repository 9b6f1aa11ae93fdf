/*
 * Keeps one stretch enclosing every edit since the text last matched the baseline, plus the net
 * length change, so a return to it can be tested on that stretch alone. Edits must be reported in
 * order; MayBeBack then names the bytes to pass to IsBack.
 */
#include "text/TextBaseline.h"

#include <algorithm>

void TextBaseline::Take(std::string_view text)
{
  fText.assign(text);
  fKnown = true;
  fUnchanged = true;
  fStart = fEnd = 0;
  fDelta = 0;
}

void TextBaseline::Forget()
{
  fText = std::string();
  fKnown = false;
}

void TextBaseline::Deleted(int32 start, int32 end)
{
  if (!fKnown || end <= start)
    return;
  if (fUnchanged) {
    fStart = fEnd = start;
    fUnchanged = false;
  } else {
    // What followed the stretch (or the deletion, if it reached further) moves up.
    fStart = std::min(fStart, start);
    // With a stretch of [5, 8), deleting [6, 10) gives max(8, 10) - 4 = 6, leaving [5, 6).
    fEnd = std::max(fEnd, end) - (end - start);
  }
  fDelta -= end - start;
}

void TextBaseline::Inserted(int32 offset, int32 length)
{
  if (!fKnown || length <= 0)
    return;
  if (fUnchanged) {
    fStart = offset;
    fEnd = offset + length;
    fUnchanged = false;
  } else {
    fStart = std::min(fStart, offset);
    fEnd = std::max(fEnd, offset) + length;
  }
  fDelta += length;
}

bool TextBaseline::MayBeBack(int32* start, int32* end) const
{
  if (!fKnown || fUnchanged || fDelta != 0)
    return false;
  *start = fStart;
  *end = fEnd;
  return true;
}

bool TextBaseline::IsBack(std::string_view bytes)
{
  if (static_cast<size_t>(fStart) + bytes.size() > fText.size() ||
      fText.compare(static_cast<size_t>(fStart), bytes.size(), bytes) != 0)
    return false;
  // fDelta needs no reset, being zero whenever MayBeBack returned true.
  fUnchanged = true;
  fStart = fEnd = 0;
  return true;
}

/*
 * Breaks the shown text (the document's, with a composition laid over it) into paragraphs and
 * lines, and answers where offsets and points lie. An entry of fParagraphs is either one paragraph
 * laid out in lines or a stretch of paragraphs with only an estimated height. Queries build the
 * entries when needed, split the wanted paragraph from its stretch, lay it out and move those
 * below by the difference. Edits come after the text has changed; they are turned into shown
 * offsets and redo only the entries they touch. Measuring goes through fScratch, which holds one
 * range at a time, so each reader loads its own.
 */
#include "TextLayout.h"

#include "StyleRunBuffer.h"
#include "TextBoundaries.h"
#include "TextBuffer.h"
#include "TextMeasurer.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Measures every character as 8 pixels until the view gives a real measurer.
class FixedMeasurer : public TextMeasurer {
public:
  // Continuation bytes count nothing, so a character of two bytes is 8 pixels wide like one of a
  // single byte.
  float Width(const char* bytes, int32 length, int32) override
  {
    int32 characters = 0;
    for (int32 i = 0; i < length; i++)
      characters += utf8::IsContinuation(bytes[i]) ? 0 : 1;
    return 8.0f * characters;
  }
  TextLineMetrics Metrics(int32) override { return {10, 3, 0}; }
};

FixedMeasurer gFixedMeasurer;

} // namespace

TextLayout::TextLayout(const TextBuffer& text, const StyleRunBuffer& runs)
    : fShown(text, runs), fMeasurer(&gFixedMeasurer)
{
}

TextLayout::~TextLayout() = default;

// A null measurer puts the fixed one back, so fMeasurer can be used without a check. Giving the
// same measurer again still invalidates, which is the way to have everything measured anew.
void TextLayout::SetMeasurer(TextMeasurer* measurer)
{
  fMeasurer = measurer != nullptr ? measurer : &gFixedMeasurer;
  Invalidate();
}

void TextLayout::SetWrap(bool wrap, float width)
{
  if (wrap == fWrap && width == fWrapWidth)
    return;
  fWrap = wrap;
  fWrapWidth = width;
  Invalidate();
}

void TextLayout::SetTabWidth(float width)
{
  if (width == fTabWidth)
    return;
  fTabWidth = width;
  Invalidate();
}

void TextLayout::SetEmptyStyle(int32 style)
{
  if (style == fEmptyStyle)
    return;
  fEmptyStyle = style;
  // Text that is there is styled by its runs, so the layout has to go only when nothing is shown.
  if (fShown.Length() == 0)
    Invalidate();
}

// Nothing is laid out here; the next query that calls EnsureBuilt does it. The style estimates go
// too, because they were taken from the measurer, which may have been replaced.
void TextLayout::Invalidate()
{
  fBuilt = false;
  fWidestKnown = false;
  fEstimated = 0;
  fStyleEstimates.clear();
  fParagraphs.Clear();
}

void TextLayout::EnsureBuilt()
{
  if (!fBuilt)
    Build();
}

// Leaves at least one entry, which the queries rely on: an empty text gives one empty paragraph. A
// line feed at the end gives an empty last one, so "a\n" has paragraphs at 0 and 2. A text longer
// than fLazyFrom is estimated throughout, with widths of 0 until its paragraphs are laid out.
void TextLayout::Build()
{
  fParagraphs.Clear();
  fWidest = 0;
  fWidestKnown = true;
  fEstimated = 0;
  int32 length = fShown.Length();
  bool lazy = length > fLazyFrom;
  float top = 0;
  int32 start = 0;
  while (true) {
    // Laid out, one paragraph an entry; estimated, a stretch of them.
    Paragraph paragraph;
    paragraph.offset = start;
    paragraph.top = top;
    paragraph.laidOut = !lazy;
    int32 end = length;
    if (lazy) {
      end = EstimateFrom(paragraph, start, length, kStretch);
    } else {
      end = fShown.LineFeedFrom(start);
      LayOut(paragraph, start, end);
    }
    top += paragraph.height;
    fWidest = std::max(fWidest, paragraph.width);
    fEstimated += lazy ? 1 : 0;
    fParagraphs.Insert(fParagraphs.Count(), std::move(paragraph));
    if (end >= length)
      break;
    start = end + 1;
  }
  fBuilt = true;
}

void TextLayout::Estimate(Paragraph& paragraph, int32 start, int32 end)
{
  EstimateFrom(paragraph, start, end, std::numeric_limits<int32>::max());
}

// Takes in paragraphs from start until end is reached or most of them are counted, and returns the
// offset where the last one ends, so that Build can go on behind it.
int32 TextLayout::EstimateFrom(Paragraph& paragraph, int32 start, int32 end, int32 most)
{
  // A new vector instead of clear(), so that the storage of the old lines is let go as well.
  paragraph.lines = std::vector<TextLine>();
  paragraph.width = 0;
  paragraph.height = 0;
  paragraph.count = 0;
  // Paragraph by paragraph, so that the parts of a stretch add up to the whole.
  for (int32 at = start;;) {
    const int32 feed = std::min(fShown.LineFeedFrom(at), end);
    paragraph.height += EstimateOne(at, feed);
    paragraph.count++;
    if (feed >= end || paragraph.count >= most)
      return feed;
    at = feed + 1;
  }
}

// With the fixed measurer, 200 bytes at an average of 8 make 1600 pixels; wrapped at 500 that is
// 3.2, taken as 4 lines of 13, a height of 52. Without wrapping the answer is one line, however
// long the paragraph is.
float TextLayout::EstimateOne(int32 start, int32 end)
{
  // Its lines taken as high as a line holding all of it (exact for one that fits), as
  // wide as its bytes in each run's style at that style's average width.
  const int32 count = fShown.RunCount();
  if (count == 0) {
    const StyleEstimate& style = EstimateOf(fEmptyStyle);
    return Lines((end - start) * style.average) * style.lineHeight;
  }
  // An empty line at the end takes the style of the text before it.
  const int32 probe = start < fShown.Length() || start == 0 ? start : start - 1;
  int32 index = std::max(RunIndexNear(probe), 0);
  float ascent = 0, descent = 0, leading = 0, width = 0;
  int32 at = start;
  StyleRun run = fShown.RunAt(index);
  while (true) {
    const StyleEstimate& style = EstimateOf(run.style);
    ascent = std::max(ascent, style.metrics.ascent);
    descent = std::max(descent, style.metrics.descent);
    leading = std::max(leading, style.metrics.leading);
    if (++index >= count) {
      width += std::max(end - at, 0) * style.average;
      break;
    }
    run = fShown.RunAt(index);
    // The bytes from at up to the next run's start belong to the current style. A run that begins
    // at end or later adds neither width nor height.
    const int32 runEnd = std::min(end, run.offset);
    width += std::max(runEnd - at, 0) * style.average;
    at = std::max(at, runEnd);
    if (run.offset >= end)
      break;
  }
  return Lines(width) * std::max(std::ceil(ascent + descent + leading), 1.0f);
}

// Never less than 1, so that an empty paragraph keeps the height of a line.
float TextLayout::Lines(float width) const
{
  if (!fWrap || fWrapWidth <= 0)
    return 1;
  return std::max(std::ceil(width / fWrapWidth), 1.0f);
}

// Measures a style once, at its first use, and keeps the figures under its index; an average below
// 0 marks a slot not yet measured. The reference holds only until the next call, which may grow
// the vector.
const TextLayout::StyleEstimate& TextLayout::EstimateOf(int32 style)
{
  size_t slot = static_cast<size_t>(std::max(style, 0));
  if (slot >= fStyleEstimates.size())
    fStyleEstimates.resize(slot + 1);
  StyleEstimate& estimate = fStyleEstimates[slot];
  if (estimate.average < 0) {
    static const char kSample[] =
        "Sphinx of black quartz, judge my vow; a quick brown fox jumps over the lazy dog.";
    const int32 sampleLength = sizeof(kSample) - 1;
    estimate.metrics = fMeasurer->Metrics(style);
    estimate.lineHeight = std::max(
        std::ceil(estimate.metrics.ascent + estimate.metrics.descent + estimate.metrics.leading),
        1.0f);
    estimate.average = fMeasurer->Width(kSample, sampleLength, style) / sampleLength;
  }
  return estimate;
}

// Splits a stretch so that the paragraph holding offset has an entry of its own, and returns that
// entry's index. In a stretch of 5 with offset in the third, two paragraphs go before it and 5 - 2
// - 1 = 2 after it, and the result is index + 1. Entries behind may move by up to two places, so
// indexes found earlier must not be used for them.
int32 TextLayout::Isolate(int32 index, int32 offset)
{
  // Taken as a copy, because the entry itself is overwritten below while its figures are still
  // needed.
  const Paragraph stretch = fParagraphs.At(index);
  if (stretch.laidOut || stretch.count <= 1)
    return index;
  const int32 end = ParagraphEnd(index);
  // The paragraphs before the one that holds offset, estimated as they were within
  // the stretch; that one, [from, to] with to at its line feed.
  Paragraph before;
  before.offset = stretch.offset;
  before.top = stretch.top;
  before.count = 0;
  int32 from = stretch.offset;
  int32 to = std::min(fShown.LineFeedFrom(from), end);
  float height = EstimateOne(from, to);
  // An offset on a line feed belongs to the paragraph which that feed ends, hence offset > to.
  while (to < end && offset > to) {
    before.height += height;
    before.count++;
    from = to + 1;
    to = std::min(fShown.LineFeedFrom(from), end);
    height = EstimateOne(from, to);
  }
  // Up to three entries in place of one; the heights add up to the stretch's, so that
  // nothing after them moves.
  Paragraph alone;
  alone.offset = from;
  alone.top = before.top + before.height;
  alone.height = height;
  Paragraph after;
  after.offset = to + 1;
  after.top = alone.top + height;
  after.height = stretch.height - before.height - height;
  after.count = stretch.count - before.count - 1;
  int32 at = index;
  if (before.count > 0) {
    fParagraphs.Set(at, before);
    fParagraphs.Insert(++at, alone);
  } else {
    fParagraphs.Set(at, alone);
  }
  if (after.count > 0)
    fParagraphs.Insert(at + 1, std::move(after));
  fEstimated += (before.count > 0 ? 1 : 0) + (after.count > 0 ? 1 : 0);
  return at;
}

// Adds up the estimates within the stretch until one reaches below y, then isolates that paragraph
// by its offset. A y beneath the whole stretch gives its last paragraph.
int32 TextLayout::IsolateAtY(int32 index, float y)
{
  const Paragraph& stretch = fParagraphs.Stored(index);
  if (stretch.laidOut || stretch.count <= 1)
    return index;
  const int32 end = ParagraphEnd(index);
  float top = ParagraphTop(index);
  int32 at = ParagraphOffset(index);
  while (true) {
    const int32 feed = std::min(fShown.LineFeedFrom(at), end);
    top += EstimateOne(at, feed);
    if (feed >= end || top > y)
      return Isolate(index, at);
    at = feed + 1;
  }
}

// Returns whether anything was laid out now; callers loop on that, since the new height may have
// moved what they look for. The height difference is passed on to the entries below before
// fKeptTopMoved is called, so the callback finds their positions up to date.
bool TextLayout::LayOutParagraph(int32 index)
{
  index = Isolate(index, ParagraphOffset(index));
  Paragraph& paragraph = fParagraphs.Stored(index);
  if (paragraph.laidOut)
    return false;
  const float top = ParagraphTop(index);
  const float before = paragraph.height;
  const float widthBefore = paragraph.width;
  paragraph.laidOut = true;
  LayOut(paragraph, ParagraphOffset(index), ParagraphEnd(index));
  fEstimated--;
  WidthChanged(widthBefore, paragraph.width);
  const float grown = paragraph.height - before;
  if (grown == 0)
    return true;
  if (index + 1 < fParagraphs.Count())
    fParagraphs.ShiftFrom(index + 1, Paragraph::Shift{0, grown});
  // Wholly above what the view shows: the view's lines move down with the text below.
  if (top + before <= fKeptTop) {
    fKeptTop += grown;
    if (fKeptTopMoved)
      fKeptTopMoved(fKeptTop);
  }
  return true;
}

bool TextLayout::LayOutBetween(float top, float bottom)
{
  bool laidOut = false;
  // Laying one out moves those below it, so each next one is found again.
  for (int32 index = EntryAtY(top); index < fParagraphs.Count(); index++) {
    const float entryTop = ParagraphTop(index);
    if (entryTop > bottom)
      break;
    if (fParagraphs.Stored(index).laidOut)
      continue;
    // Of a stretch, the first paragraph that meets the range; the next comes next.
    index = IsolateAtY(index, std::max(top, entryTop));
    // The call stands first: the other way round, || would skip it once something had been laid
    // out.
    laidOut = LayOutParagraph(index) || laidOut;
  }
  return laidOut;
}

// Answers from the entries as they stand, without building or laying out; before the first build
// the answer is no.
bool TextLayout::IsLaidOutBetween(float top, float bottom) const
{
  if (!fBuilt)
    return false;
  for (int32 index = EntryAtY(top); index < fParagraphs.Count(); index++) {
    if (ParagraphTop(index) > bottom)
      break;
    if (!fParagraphs.Stored(index).laidOut)
      return false;
  }
  return true;
}

// Tells whether the paragraph at offset is still an estimate and lies clear of the range. It walks
// through the stretch without splitting it, so asking changes no entry. A paragraph that just
// touches top or bottom is not outside.
bool TextLayout::IsEstimatedOutside(int32 offset, float top, float bottom)
{
  if (!fBuilt)
    return false;
  const int32 index = EntryAt(offset);
  const Paragraph& stretch = fParagraphs.Stored(index);
  if (stretch.laidOut)
    return false;
  // Where the paragraph lies within its stretch, by the estimates of those before it.
  float paragraphTop = ParagraphTop(index);
  const int32 end = ParagraphEnd(index);
  for (int32 at = ParagraphOffset(index);;) {
    const int32 feed = std::min(fShown.LineFeedFrom(at), end);
    const float height = EstimateOne(at, feed);
    if (offset <= feed || feed >= end)
      return paragraphTop > bottom || paragraphTop + height < top;
    paragraphTop += height;
    at = feed + 1;
  }
}

void TextLayout::LayOutAround(int32 offset, float above, float below)
{
  EnsureBuilt();
  // Laying out paragraphs above the line moves it, so its place is asked for again. Each further
  // round follows at least one paragraph newly laid out, so the loop ends.
  while (true) {
    const TextLine line = LineAt(offset);
    if (!LayOutBetween(line.top - above, line.top + line.height + below))
      return;
  }
}

size_t TextLayout::MemoryUse() const
{
  size_t bytes = fParagraphs.Capacity() * sizeof(Paragraph);
  for (int32 i = 0; i < fParagraphs.Count(); i++)
    bytes += fParagraphs.Stored(i).lines.capacity() * sizeof(TextLine);
  return bytes;
}

// Shifts from edits above are held back by fParagraphs and not written into each entry at once.
// The true offset is the stored one plus what the entry still lacks; the stored value alone may be
// out of date. The same goes for the top.
int32 TextLayout::ParagraphOffset(int32 index) const
{
  return fParagraphs.Stored(index).offset + fParagraphs.Lack(index).offset;
}

float TextLayout::ParagraphTop(int32 index) const
{
  return fParagraphs.Stored(index).top + fParagraphs.Lack(index).top;
}

// The offset of the line feed before the next entry: if that one starts at 6, this one ends at 5.
// For a stretch it is the end of its last paragraph.
int32 TextLayout::ParagraphEnd(int32 index) const
{
  return index + 1 < fParagraphs.Count() ? ParagraphOffset(index + 1) - 1 : fShown.Length();
}

// The last entry that starts at or before offset, found by binary search with the held-back shifts
// counted in. It may be a stretch; ParagraphAt splits that one, and so may change the indexes
// behind it.
int32 TextLayout::EntryAt(int32 offset) const
{
  int32 after =
      fParagraphs.PartitionPointStored([offset](const Paragraph& p, const Paragraph::Shift& lack) {
        return p.offset + lack.offset <= offset;
      });
  return std::max<int32>(after - 1, 0);
}

int32 TextLayout::EntryAtY(float y) const
{
  int32 after = fParagraphs.PartitionPointStored(
      [y](const Paragraph& p, const Paragraph::Shift& lack) { return p.top + lack.top <= y; });
  return std::max<int32>(after - 1, 0);
}

int32 TextLayout::ParagraphAt(int32 offset)
{
  return Isolate(EntryAt(offset), offset);
}

int32 TextLayout::ParagraphAtY(float y)
{
  return IsolateAtY(EntryAtY(y), y);
}

void TextLayout::LoadScratch(int32 start, int32 end)
{
  fScratchStart = start;
  // One byte more than the range, for the NUL that GetText writes; the second resize cuts it off
  // again.
  fScratch.resize(std::max<int32>(end - start, 0) + 1);
  int32 copied = fShown.GetText(start, end - start, fScratch.data());
  fScratch.resize(copied);
}

// Layout mostly asks for rising offsets, so the last answer and the run after it are tried before
// a search. The hint may date from before an edit, which is why it is tested against the present
// runs.
int32 TextLayout::RunIndexNear(int32 offset)
{
  // A composition's runs are found by a search of the document's each time they are
  // read: one search is as cheap as the checks.
  if (fShown.IsComposing())
    return fShown.RunIndexAt(offset);
  int32 count = fShown.RunCount();
  auto holds = [&](int32 index) {
    return index < count && (index == 0 || fShown.RunAt(index).offset <= offset) &&
           (index + 1 == count || fShown.RunAt(index + 1).offset > offset);
  };
  if (holds(fRunHint))
    return fRunHint;
  if (holds(fRunHint + 1))
    return ++fRunHint;
  int32 index = fShown.RunIndexAt(offset);
  // A result of -1 is kept as 0, because holds would otherwise read the run at -1.
  fRunHint = std::max<int32>(index, 0);
  return index;
}

// Returns the x reached after [from, to) when starting at x. The range must already lie in
// fScratch. Text is measured in pieces that end at a tab or a change of style, so each Width call
// sees a single style and no tab.
float TextLayout::Advance(int32 from, int32 to, float x)
{
  int32 at = from;
  int32 runIndex = RunIndexNear(from);
  while (at < to) {
    int32 style = runIndex >= 0 ? fShown.RunAt(runIndex).style : fEmptyStyle;
    int32 runEnd = to;
    if (runIndex >= 0 && runIndex + 1 < fShown.RunCount())
      runEnd = std::min(to, fShown.RunAt(runIndex + 1).offset);
    while (at < runEnd) {
      const char* bytes = fScratch.data() + (at - fScratchStart);
      if (*bytes == '\t') {
        // A tab goes to the next stop strictly beyond x: with stops every 32 pixels, 50 goes to
        // 64, and 64 to 96. With no tab width a tab takes up no room.
        x = fTabWidth > 0 ? (std::floor(x / fTabWidth) + 1) * fTabWidth : x;
        at++;
        continue;
      }
      const void* tab = std::memchr(bytes, '\t', runEnd - at);
      int32 pieceEnd =
          tab != nullptr ? at + static_cast<int32>(static_cast<const char*>(tab) - bytes) : runEnd;
      x += fMeasurer->Width(bytes, pieceEnd - at, style);
      at = pieceEnd;
    }
    runIndex++;
  }
  return x;
}

TextLineMetrics TextLayout::MetricsOf(int32 from, int32 to)
{
  TextLineMetrics result;
  if (fShown.RunCount() == 0)
    return fMeasurer->Metrics(fEmptyStyle);
  // An empty line at the end takes the style of the text before it.
  int32 probe = from < fShown.Length() || from == 0 ? from : from - 1;
  int32 index = RunIndexNear(probe);
  // The first run counts even if the line is empty, so an empty line has a height. The others
  // count when they begin before to, and the largest of each figure wins.
  do {
    TextLineMetrics metrics = fMeasurer->Metrics(fShown.RunAt(index).style);
    result.ascent = std::max(result.ascent, metrics.ascent);
    result.descent = std::max(result.descent, metrics.descent);
    result.leading = std::max(result.leading, metrics.leading);
    index++;
  } while (index < fShown.RunCount() && fShown.RunAt(index).offset < to);
  return result;
}

// Line offsets and tops are stored relative to the paragraph, so an edit above moves the entry and
// leaves its lines alone. fScratch must keep this paragraph's bytes until the last line is broken,
// as the breaker reads from it.
void TextLayout::LayOut(Paragraph& paragraph, int32 start, int32 end)
{
  paragraph.lines.clear();
  paragraph.width = 0;
  LoadScratch(start, end);
  float top = 0;
  auto finishLine = [&](int32 lineStart, int32 lineEnd, float width) {
    TextLineMetrics metrics = MetricsOf(lineStart, lineEnd);
    TextLine line;
    line.start = lineStart - start;
    line.end = lineEnd - start;
    line.top = top;
    line.ascent = std::ceil(metrics.ascent);
    line.height = std::ceil(metrics.ascent + metrics.descent + metrics.leading);
    line.width = width;
    paragraph.width = std::max(paragraph.width, width);
    top += line.height;
    paragraph.lines.push_back(line);
  };

  LineBreaker breaker(fScratch.data(), start, end, fWrap ? fWrapWidth : LineBreaker::kNoWrap,
                      *this);
  int32 lineStart = start;
  // Runs at least once, which gives an empty paragraph its one line. Each line starts where the
  // one before it ended, so together they cover the paragraph without gaps.
  do {
    const LineBreaker::Line line = breaker.NextLine(lineStart);
    finishLine(lineStart, line.end, line.width);
    lineStart = line.end;
  } while (lineStart < end);
  paragraph.height = top;
}

// Lays out or estimates the entries first to last again, each in the state it was in, and stacks
// them from the bottom of the entry before. The offsets must be right already; the tops are set
// here. What follows is shifted once, by the whole difference.
void TextLayout::Relayout(int32 first, int32 last)
{
  int32 count = fParagraphs.Count();
  last = std::min(last, count - 1);
  float oldNext = last + 1 < count ? ParagraphTop(last + 1) : 0;
  float top = first > 0 ? ParagraphTop(first - 1) + fParagraphs.Stored(first - 1).height : 0;
  for (int32 i = first; i <= last; i++) {
    int32 start = ParagraphOffset(i);
    int32 end = ParagraphEnd(i);
    Paragraph& paragraph = fParagraphs.Stored(i);
    // The stored top leaves out the shift that is still held back, so that the two add up to top.
    paragraph.top = top - fParagraphs.Lack(i).top;
    float before = paragraph.width;
    if (paragraph.laidOut)
      LayOut(paragraph, start, end);
    else
      Estimate(paragraph, start, end);
    WidthChanged(before, paragraph.width);
    top += paragraph.height;
  }
  if (last + 1 < count && top != oldNext)
    fParagraphs.ShiftFrom(last + 1, Paragraph::Shift{0, top - oldNext});
}

// The offset is the document's and has to become a shown one. If a composition shows 5 bytes in
// place of [10, 12), shift is 3, and an insertion at 20 is shown at 23. One at or before the
// composition keeps its offset, but the composition's own range moves along.
void TextLayout::TextInserted(int32 offset, int32 length)
{
  if (length <= 0)
    return;
  if (fShown.IsComposing()) {
    int32 from = fShown.CompositionStart();
    int32 to = fShown.ReplacedEnd();
    int32 shift = static_cast<int32>(fShown.Composition().size()) - (to - from);
    const std::string& text = fShown.Composition();
    int32 style = fShown.CompositionStyle();
    if (offset <= from) {
      fShown.Compose(from + length, to + length, text, style);
    } else if (offset < to) {
      // Into the range the composition hides: nothing shown changes.
      fShown.Compose(from, to + length, text, style);
      return;
    } else {
      offset += shift;
    }
  }
  ShownInserted(offset, length);
}

void TextLayout::ShownInserted(int32 offset, int32 length)
{
  if (!fBuilt || length <= 0)
    return;
  int32 index = ParagraphAt(offset);
  // The entries below get their new offsets before the new paragraphs are put in ahead of them;
  // their tops follow in Relayout.
  fParagraphs.ShiftFrom(index + 1, Paragraph::Shift{length, 0});
  // The new paragraphs are laid out as the one they split was, unless there are many:
  // a long text pasted is laid out where it is shown, estimated in stretches till then.
  const bool laidOut = fParagraphs.Stored(index).laidOut && length <= fLazyFrom;
  int32 added = 0;
  int32 inStretch = kStretch;
  const int32 end = offset + length;
  // Every line feed that came in starts a paragraph behind it, so "a\nb\nc" adds two. When they
  // are only estimated, one entry takes up to kStretch of them; inStretch starts full so that the
  // first feed opens an entry.
  for (int32 feed = fShown.LineFeedFrom(offset); feed < end; feed = fShown.LineFeedFrom(feed + 1)) {
    if (!laidOut && inStretch < kStretch) {
      inStretch++;
      continue;
    }
    Paragraph paragraph;
    paragraph.offset = feed + 1;
    paragraph.laidOut = laidOut;
    fParagraphs.Insert(index + 1 + added, std::move(paragraph));
    added++;
    inStretch = 1;
  }
  if (!laidOut)
    fEstimated += added;
  Relayout(index, index + added);
}

void TextLayout::TextRemoved(int32 from, int32 to)
{
  if (to <= from)
    return;
  if (fShown.IsComposing()) {
    int32 start = fShown.CompositionStart();
    int32 end = fShown.ReplacedEnd();
    const std::string text = fShown.Composition();
    int32 style = fShown.CompositionStyle();
    int32 shift = static_cast<int32>(text.size()) - (end - start);
    if (to <= start) {
      fShown.Compose(start - (to - from), end - (to - from), text, style);
    } else if (from >= end) {
      from += shift;
      to += shift;
    } else {
      // Into the range the composition hides: where it reaches out of it, which only a
      // program does while the user composes, the text is laid out afresh.
      auto adjust = [&](int32 at) { return at >= to ? at - (to - from) : std::min(at, from); };
      bool inside = from >= start && to <= end;
      fShown.Compose(adjust(start), adjust(end), text, style);
      if (!inside)
        Invalidate();
      return;
    }
  }
  ShownRemoved(from, to);
}

// The text from the paragraph at from to the one at to becomes a single paragraph, since the line
// feeds between them are gone. Their entries still carry the offsets from before the removal,
// which is why both ends can be looked up.
void TextLayout::ShownRemoved(int32 from, int32 to)
{
  if (!fBuilt || to <= from)
    return;
  int32 first = ParagraphAt(from);
  int32 last = ParagraphAt(to);
  for (int32 i = first + 1; i <= last; i++) {
    // An erased paragraph may have been the widest, so its width is reported as gone.
    WidthChanged(fParagraphs.Stored(i).width, 0);
    if (!fParagraphs.Stored(i).laidOut)
      fEstimated--;
  }
  fParagraphs.Erase(first + 1, last + 1);
  fParagraphs.ShiftFrom(first + 1, Paragraph::Shift{-(to - from), 0});
  Relayout(first, first);
}

void TextLayout::StylesChanged(int32 from, int32 to)
{
  if (!fBuilt)
    return;
  // A stretch is estimated again as a whole.
  Relayout(EntryAt(fShown.ToShown(from)), EntryAt(fShown.ToShown(to)));
}

void TextLayout::SetComposition(int32 from, int32 to, const std::string& text, int32 style)
{
  if (fShown.IsComposing() && fShown.CompositionStart() == from && fShown.ReplacedEnd() == to &&
      fShown.Composition() == text && fShown.CompositionStyle() == style)
    return;
  // A composition at another place is ended first, so that the text it hid is shown again before a
  // new range is hidden.
  if (fShown.IsComposing() && (fShown.CompositionStart() != from || fShown.ReplacedEnd() != to))
    EndComposition();
  Recompose(from, to, text, style);
}

// Two steps, each changing fShown before the entries are brought in line with it. Going from 5
// composed bytes at 10 to 6, the shown range [10, 15) is removed and [10, 16) inserted. shownEnd
// has to be worked out first, as Compose replaces the text it depends on.
void TextLayout::Recompose(int32 from, int32 to, const std::string& text, int32 style)
{
  // What the composition showed goes (or, for a new one, the range it hides), then
  // its new text comes.
  bool composing = fShown.IsComposing();
  int32 shownEnd = composing ? from + static_cast<int32>(fShown.Composition().size()) : to;
  fShown.Compose(from, to, std::string(), style);
  ShownRemoved(from, shownEnd);
  fShown.Compose(from, to, text, style);
  ShownInserted(from, static_cast<int32>(text.size()));
}

void TextLayout::EndComposition()
{
  if (!fShown.IsComposing())
    return;
  int32 from = fShown.CompositionStart();
  int32 to = fShown.ReplacedEnd();
  int32 composed = static_cast<int32>(fShown.Composition().size());
  // The composed text is taken out while the document's range is still hidden; only then does that
  // range come back, as an insertion of to - from bytes.
  fShown.Compose(from, to, std::string(), fShown.CompositionStyle());
  ShownRemoved(from, from + composed);
  fShown.EndComposition();
  ShownInserted(from, to - from);
}

// Includes the estimated heights, so the result may change as more paragraphs are laid out, even
// if the text does not.
float TextLayout::Height()
{
  EnsureBuilt();
  int32 last = fParagraphs.Count() - 1;
  return ParagraphTop(last) + fParagraphs.Stored(last).height;
}

// Keeps the largest width without going through all paragraphs. If the widest was 300 and shrinks
// to 200, another may now be the widest at 250, so the value is marked unknown and Width searches
// for it.
void TextLayout::WidthChanged(float before, float after)
{
  if (after >= fWidest)
    fWidest = after;
  else if (before >= fWidest)
    fWidestKnown = false;
}

float TextLayout::Width()
{
  EnsureBuilt();
  // Estimated paragraphs have a width of 0, so an exact answer needs the whole text laid out,
  // which costs time on a long one.
  LayOutBetween(-kFarAway, kFarAway);
  if (!fWidestKnown) {
    fWidest = 0;
    for (int32 i = 0; i < fParagraphs.Count(); i++)
      fWidest = std::max(fWidest, fParagraphs.Stored(i).width);
    fWidestKnown = true;
  }
  return fWidest;
}

TextLine TextLayout::Absolute(int32 index, const TextLine& line) const
{
  TextLine result = line;
  int32 offset = ParagraphOffset(index);
  result.start += offset;
  result.end += offset;
  result.top += ParagraphTop(index);
  return result;
}

TextLine TextLayout::LineAt(int32 offset)
{
  EnsureBuilt();
  offset = std::clamp<int32>(offset, 0, fShown.Length());
  int32 index = ParagraphAt(offset);
  LayOutParagraph(index);
  const Paragraph& paragraph = fParagraphs.Stored(index);
  int32 relative = offset - ParagraphOffset(index);
  // Finds the last line that starts at or before the offset, so a wrap point belongs to the line
  // it begins: with lines [0, 10) and [10, 20), offset 10 gives the second.
  auto after = std::partition_point(paragraph.lines.begin(), paragraph.lines.end(),
                                    [relative](const TextLine& l) { return l.start <= relative; });
  size_t line = after == paragraph.lines.begin() ? 0 : (after - paragraph.lines.begin()) - 1;
  return Absolute(index, paragraph.lines[line]);
}

TextLine TextLayout::LineAtY(float y)
{
  EnsureBuilt();
  // A paragraph laid out may end above y: then y lies in the next.
  int32 index = ParagraphAtY(y);
  while (LayOutParagraph(index))
    index = ParagraphAtY(y);
  const Paragraph& paragraph = fParagraphs.Stored(index);
  float relative = y - ParagraphTop(index);
  auto after = std::partition_point(paragraph.lines.begin(), paragraph.lines.end(),
                                    [relative](const TextLine& l) { return l.top <= relative; });
  size_t line = after == paragraph.lines.begin() ? 0 : (after - paragraph.lines.begin()) - 1;
  return Absolute(index, paragraph.lines[line]);
}

// The place of offset from the line's left edge. A short line is loaded whole, because text
// running right to left needs all of it to be ordered; a line over kLongestBidiLine is measured
// from left to right, and only as far as offset.
float TextLayout::XOnLine(const TextLine& line, int32 offset)
{
  offset = std::clamp(offset, line.start, line.end);
  if (line.end - line.start <= kLongestBidiLine) {
    LoadScratch(line.start, line.end);
    if (may_run_right_to_left(fScratch.data(), static_cast<int32>(fScratch.size())))
      return BidiX(line, offset);
  } else {
    LoadScratch(line.start, offset);
  }
  return Advance(line.start, offset, 0);
}

float TextLayout::BidiX(const TextLine& line, int32 offset)
{
  // Each piece is drawn in one go, in the display's order: the caret stands where the
  // text library puts it in the piece that holds it (at the line's end, in the last).
  const std::vector<TextSegment> segments = SegmentsOf(line);
  for (size_t i = 0; i < segments.size(); i++) {
    const TextSegment& segment = segments[i];
    // The line's end lies in no piece, as a piece ends before its end offset; the last piece
    // answers for it, unless a tab comes after it.
    const bool last = i + 1 == segments.size() && segment.end == line.end;
    if (offset >= segment.start && (offset < segment.end || (last && offset == segment.end))) {
      const char* bytes = fScratch.data() + (segment.start - line.start);
      return segment.x + fMeasurer->CaretX(bytes, segment.end - segment.start,
                                           offset - segment.start, segment.style);
    }
  }
  // At a tab: where the text before it ends.
  LoadScratch(line.start, line.end);
  return Advance(line.start, offset, 0);
}

float TextLayout::XOf(int32 offset)
{
  return XOnLine(LineAt(offset), offset);
}

// Finds the character boundary nearest to the point. A point below the text gives a place on the
// last line.
int32 TextLayout::OffsetAt(float x, float y)
{
  TextLine line = LineAtY(y);
  if (y >= Height())
    line = LineAt(fShown.Length());
  LoadScratch(line.start, line.end);
  // A wrapped line's end is where the next line starts; the caret stays before it.
  const bool wrapped = line.end < fShown.Length() && fShown.ByteAt(line.end) != '\n';
  const bool bidi = line.end - line.start <= kLongestBidiLine &&
                    may_run_right_to_left(fScratch.data(), static_cast<int32>(fScratch.size()));
  const int32 inPiece = bidi ? BidiOffsetAt(line, x) : -1;
  text_boundaries()->Clusters(fScratch.data(), line.end - line.start, &fClusters);
  if (inPiece >= 0) {
    // On a wrapped line the piece may answer with the line's end, which would put the caret on the
    // next line; the boundary before it is returned instead.
    if (!wrapped || inPiece < line.end || fClusters.size() < 2)
      return inPiece;
    return line.start + fClusters[fClusters.size() - 2];
  }
  std::vector<int32> stops;
  stops.reserve(fClusters.size());
  for (int32 boundary : fClusters)
    stops.push_back(line.start + boundary);
  if (wrapped && stops.size() > 1)
    stops.pop_back();
  // A binary search, each stop being measured from the line's start so that tabs and changes of
  // style count. Between stops at 16 and 24, an x of 19 gives the left one and 20, the middle, the
  // right one.
  auto after = std::partition_point(stops.begin(), stops.end(),
                                    [&](int32 stop) { return Advance(line.start, stop, 0) <= x; });
  if (after == stops.begin())
    return stops.front();
  if (after == stops.end())
    return stops.back();
  float left = Advance(line.start, *(after - 1), 0);
  float right = Advance(line.start, *after, 0);
  return x - left < right - x ? *(after - 1) : *after;
}

int32 TextLayout::BidiOffsetAt(const TextLine& line, float x)
{
  // Inside a piece, the text library finds the character boundary; elsewhere (at a
  // tab, past the line's ends) the plain search does.
  for (const TextSegment& segment : SegmentsOf(line)) {
    const char* bytes = fScratch.data() + (segment.start - line.start);
    const int32 length = segment.end - segment.start;
    const float right = segment.x + fMeasurer->Width(bytes, length, segment.style);
    if (x >= segment.x && x < right)
      return segment.start + fMeasurer->OffsetAtX(bytes, length, x - segment.x, segment.style);
  }
  return -1;
}

// The range is laid out before any line is collected, so no later layout moves the lines gathered.
// A line that only touches top or bottom is included.
std::vector<TextLine> TextLayout::LinesBetween(float top, float bottom)
{
  EnsureBuilt();
  LayOutBetween(top, bottom);
  std::vector<TextLine> lines;
  for (int32 index = EntryAtY(top); index < fParagraphs.Count(); index++) {
    float paragraphTop = ParagraphTop(index);
    if (paragraphTop > bottom)
      break;
    // Each that meets the range is laid out now: those around it may be stretches.
    for (const TextLine& line : fParagraphs.Stored(index).lines) {
      if (paragraphTop + line.top > bottom)
        break;
      if (paragraphTop + line.top + line.height >= top)
        lines.push_back(Absolute(index, line));
    }
  }
  return lines;
}

// The horizontal stretches that cover [from, to) on the line, as for a selection. Text running one
// way gives a single stretch; with mixed directions a range without gaps in the bytes can fall
// apart on the display, so several may come back.
std::vector<TextStretch> TextLayout::StretchesOf(const TextLine& line, int32 from, int32 to)
{
  from = std::clamp(from, line.start, line.end);
  to = std::clamp(to, from, line.end);
  LoadScratch(line.start, line.end);
  if (line.end - line.start > kLongestBidiLine ||
      !may_run_right_to_left(fScratch.data(), static_cast<int32>(fScratch.size())))
    return {TextStretch{Advance(line.start, from, 0), Advance(line.start, to, 0)}};
  // Piece by piece, each in the display's order; a tab in the range where it stands.
  std::vector<TextStretch> stretches;
  std::vector<TextStretch> found;
  int32 at = line.start;
  for (const TextSegment& segment : SegmentsOf(line)) {
    // Tabs lie in no segment, so the offsets between two segments are tabs. Each that is in the
    // range adds its own stretch.
    for (; at < segment.start; at++) {
      if (at >= from && at < to)
        stretches.push_back({Advance(line.start, at, 0), Advance(line.start, at + 1, 0)});
    }
    const int32 start = std::max(from, segment.start);
    const int32 end = std::min(to, segment.end);
    if (start < end) {
      const char* bytes = fScratch.data() + (segment.start - line.start);
      fMeasurer->Stretches(bytes, segment.end - segment.start, start - segment.start,
                           end - segment.start, segment.style, &found);
      for (const TextStretch& stretch : found)
        stretches.push_back({segment.x + stretch.left, segment.x + stretch.right});
    }
    at = segment.end;
  }
  for (; at < to; at++) {
    if (at >= from)
      stretches.push_back({Advance(line.start, at, 0), Advance(line.start, at + 1, 0)});
  }
  merge_text_stretches(&stretches);
  return stretches;
}

// Cuts the line into pieces of one style without tabs, each with the x where it begins. With
// characters of 8 pixels and stops every 32, "ab\tcd" gives [0, 2) at 0 and [3, 5) at 32. It
// leaves the line's bytes in fScratch, which callers go on to read.
std::vector<TextSegment> TextLayout::SegmentsOf(const TextLine& line)
{
  std::vector<TextSegment> segments;
  LoadScratch(line.start, line.end);
  float x = 0;
  int32 at = line.start;
  int32 runIndex = RunIndexNear(at);
  while (at < line.end) {
    int32 style = runIndex >= 0 ? fShown.RunAt(runIndex).style : fEmptyStyle;
    int32 runEnd = line.end;
    if (runIndex >= 0 && runIndex + 1 < fShown.RunCount())
      runEnd = std::min(line.end, fShown.RunAt(runIndex + 1).offset);
    while (at < runEnd) {
      if (fScratch[at - line.start] == '\t') {
        x = Advance(at, at + 1, x);
        at++;
        continue;
      }
      int32 pieceEnd = at;
      while (pieceEnd < runEnd && fScratch[pieceEnd - line.start] != '\t')
        pieceEnd++;
      segments.push_back(TextSegment{at, pieceEnd, style, x});
      x = Advance(at, pieceEnd, x);
      at = pieceEnd;
    }
    runIndex++;
  }
  return segments;
}

// The lines of a text view, cached per paragraph (the text up to and including a line
// feed). An edit re-lays out only the paragraphs it touched; the positions of the
// paragraphs after them shift lazily (ShiftedGapArray), so typing into a long text
// costs the paragraph being typed in, not the text. Nothing is laid out until a
// query needs it. An input method's composition is laid out with the text, in place
// of what it will replace (ShownText); it too costs its paragraph.
//
// A long text is laid out only where queries reach: the other paragraphs hold a height
// estimated from their length, corrected as each is laid out, so that a large text
// costs at first what is shown of it, wherever that is. A paragraph's lines are those
// a full layout gives; only their tops, and Height(), count the estimates above them.
// Laying out a paragraph above the kept top (the top of what a view shows) moves the
// kept top with the text below it, so that what the view shows stays where it is.
#pragma once

#include <SupportDefs.h>

#include "LineBreaker.h"
#include "ShiftedGapArray.h"
#include "ShownText.h"
#include "TextMeasurer.h"

#include <functional>
#include <string>
#include <vector>

struct TextLine {
  int32 start = 0; // absolute offsets
  int32 end = 0;   // excludes the line feed
  float top = 0;   // from the top of the text
  float height = 0;
  float ascent = 0;
  float width = 0;
};

// A piece of one line drawn in one style, without tabs.
struct TextSegment {
  int32 start = 0;
  int32 end = 0;
  int32 style = 0;
  float x = 0;
};

class TextLayout final : private LineBreaker::Measure {
public:
  TextLayout(const TextBuffer& text, const StyleRunBuffer& runs);
  ~TextLayout();

  void SetMeasurer(TextMeasurer* measurer);
  // Wrapping breaks lines at width; without it only line feeds break them.
  void SetWrap(bool wrap, float width);
  void SetTabWidth(float width);
  // The style whose height an empty text has.
  void SetEmptyStyle(int32 style);
  // Forgets every line; the next query lays out the whole text.
  void Invalidate();

  // Tell the layout about an edit, after the text and runs have changed. These take
  // the document's offsets, composing or not.
  void TextInserted(int32 offset, int32 length);
  void TextRemoved(int32 from, int32 to);
  void StylesChanged(int32 from, int32 to);

  // An input method's composition, laid out in place of the document's [from, to)
  // in one style until it ends. Meanwhile every offset below, taken or given, counts
  // in the text as shown (Shown() converts).
  void SetComposition(int32 from, int32 to, const std::string& text, int32 style);
  void EndComposition();
  const ShownText& Shown() const { return fShown; }

  float Height();
  // The width of the widest line, from the left of the text.
  float Width();
  // The line that holds offset (a wrap point belongs to the line it starts).
  TextLine LineAt(int32 offset);
  // The line at y (clamped to the first and last line).
  TextLine LineAtY(float y);
  // The x of offset on its line, from the left of the text.
  float XOf(int32 offset);
  // The character boundary nearest to (x, y).
  int32 OffsetAt(float x, float y);
  // Every line that meets [top, bottom], in order.
  std::vector<TextLine> LinesBetween(float top, float bottom);
  // Lays out every paragraph that meets the stretch from above the top of offset's line
  // to below its bottom, as it stands once they are laid out: what a view shows around
  // that line is then exact.
  void LayOutAround(int32 offset, float above, float below);
  // Whether every paragraph that meets [top, bottom] is laid out (nothing in it would
  // move if it were drawn).
  bool IsLaidOutBetween(float top, float bottom) const;
  // Whether offset's paragraph lies outside [top, bottom] without being laid out, so
  // that no line of it is shown there.
  bool IsEstimatedOutside(int32 offset, float top, float bottom);

  // The top of what the view shows; listener hears when laying out moved it.
  void SetKeptTop(float top) { fKeptTop = top; }
  float KeptTop() const { return fKeptTop; }
  void SetKeptTopListener(std::function<void(float)> listener)
  {
    fKeptTopMoved = std::move(listener);
  }

  // The x of offset on its line: where the caret stands, also in text that runs right
  // to left.
  float XOnLine(const TextLine& line, int32 offset);
  // The pieces of a line to draw, with their x.
  std::vector<TextSegment> SegmentsOf(const TextLine& line);
  // Where [from, to) of a line is drawn (a selection), left to right: one stretch, or
  // more where the line runs right to left in part.
  std::vector<TextStretch> StretchesOf(const TextLine& line, int32 from, int32 to);

  bool IsBuilt() const { return fBuilt; }
  // Texts longer than this are laid out where queries reach, not as a whole; so is an
  // insertion longer than it.
  void SetLazyFrom(int32 length) { fLazyFrom = length; }
  // Whether Height() is exact: every paragraph is laid out.
  bool IsLaidOut() const { return fBuilt && fEstimated == 0; }
  // Bytes the paragraphs and their lines hold, for the memory figures of the benchmark.
  size_t MemoryUse() const;

private:
  struct Paragraph {
    int32 offset = 0;
    float top = 0;
    float height = 0;
    float width = 0;             // of its widest line (0 until laid out)
    bool laidOut = false;        // else its height is an estimate and it has no lines
    int32 count = 1;             // paragraphs: an estimated stretch holds several
    std::vector<TextLine> lines; // offsets and tops relative to the paragraph

    struct Shift {
      int32 offset = 0;
      float top = 0;
      Shift& operator+=(const Shift& other)
      {
        offset += other.offset;
        top += other.top;
        return *this;
      }
      Shift& operator-=(const Shift& other)
      {
        offset -= other.offset;
        top -= other.top;
        return *this;
      }
    };
    void Move(const Shift& shift, int sign)
    {
      offset += sign * shift.offset;
      top += sign * shift.top;
    }
  };

  void Build();
  void EnsureBuilt();
  // An edit in the text as shown, which fShown already reflects.
  void ShownInserted(int32 offset, int32 length);
  void ShownRemoved(int32 from, int32 to);
  // The composition takes new text, with the text as shown going through each step.
  void Recompose(int32 from, int32 to, const std::string& text, int32 style);
  // The entry that holds offset, or y.
  int32 EntryAt(int32 offset) const;
  int32 EntryAtY(float y) const;
  // The same, the paragraph there made an entry of its own out of a stretch.
  int32 ParagraphAt(int32 offset);
  int32 ParagraphAtY(float y);
  // Splits the paragraph that holds offset, or y, out of the stretch at index, the
  // stretch's text before and after it staying stretches; returns its index.
  int32 Isolate(int32 index, int32 offset);
  int32 IsolateAtY(int32 index, float y);
  int32 ParagraphOffset(int32 index) const;
  float ParagraphTop(int32 index) const;
  int32 ParagraphEnd(int32 index) const;
  // Lays out (or, where they are estimated, estimates) [first, last] again.
  void Relayout(int32 first, int32 last);
  // Lays out one estimated paragraph; false when it was laid out already.
  bool LayOutParagraph(int32 index);
  // Lays out every paragraph that meets [top, bottom]; false when all were.
  bool LayOutBetween(float top, float bottom);
  // A stretch's height, paragraph by paragraph; one paragraph's.
  void Estimate(Paragraph& paragraph, int32 start, int32 end);
  float EstimateOne(int32 start, int32 end);
  // The same for at most `most` paragraphs from start; returns where the last ends.
  int32 EstimateFrom(Paragraph& paragraph, int32 start, int32 end, int32 most);
  // How many lines a paragraph that wide takes.
  float Lines(float width) const;
  // What an estimate needs of a style: its line's metrics and height, and the width
  // of an average character.
  struct StyleEstimate {
    TextLineMetrics metrics;
    float lineHeight = 0;
    float average = -1; // not known yet
  };
  const StyleEstimate& EstimateOf(int32 style);
  void LayOut(Paragraph& paragraph, int32 start, int32 end);
  // The caret's x, and the offset at x, on a line that may run right to left.
  float BidiX(const TextLine& line, int32 offset);
  int32 BidiOffsetAt(const TextLine& line, float x);
  TextLine Absolute(int32 index, const TextLine& line) const;
  float Advance(int32 from, int32 to, float x) override;
  // The run in force at offset (as ShownText::RunIndexAt), found from the last one
  // asked for when it is that run or the next: layout walks the text in order.
  int32 RunIndexNear(int32 offset);
  void LoadScratch(int32 start, int32 end);
  TextLineMetrics MetricsOf(int32 from, int32 to);
  // Keeps the widest width as a paragraph goes from one width to another.
  void WidthChanged(float before, float after);

  // What is laid out: the document's text and runs, or those with a composition.
  ShownText fShown;
  TextMeasurer* fMeasurer = nullptr;
  bool fWrap = false;
  float fWrapWidth = 0;
  float fTabWidth = 28;
  int32 fEmptyStyle = 0;
  bool fBuilt = false;
  // The widest paragraph's width, found again only when that paragraph narrows or
  // goes: an edit elsewhere does not walk every paragraph.
  float fWidest = 0;
  bool fWidestKnown = false;
  ShiftedGapArray<Paragraph, Paragraph::Shift> fParagraphs;

  // Lines longer than this are taken to run left to right (looking costs their length).
  static constexpr int32 kLongestBidiLine = 16 * 1024;
  // A text of a few screens is laid out whole at once; a longer one where it is shown.
  static constexpr int32 kLazyFrom = 16 * 1024;
  static constexpr float kFarAway = 1e30f;
  // Paragraphs not laid out are held in stretches of this many, not one an entry.
  static constexpr int32 kStretch = 64;

  // The bytes being measured, copied once per paragraph.
  std::string fScratch;
  // Cluster boundaries found last, kept for their memory.
  std::vector<int32> fClusters;
  int32 fScratchStart = 0;
  int32 fRunHint = 0;
  // How many entries are estimated.
  int32 fEstimated = 0;
  int32 fLazyFrom = kLazyFrom;
  float fKeptTop = -kFarAway;
  std::function<void(float)> fKeptTopMoved;
  // Per style, what estimates need of it.
  std::vector<StyleEstimate> fStyleEstimates;
};

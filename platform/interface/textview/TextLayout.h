// The lines of a text view, cached per paragraph (the text up to and including a line
// feed). An edit re-lays out only the paragraphs it touched; the positions of the
// paragraphs after them shift lazily (ShiftedGapArray), so typing into a long text
// costs the paragraph being typed in, not the text. Nothing is laid out until a
// query needs it. An input method's composition is laid out with the text, in place
// of what it will replace (ShownText); it too costs its paragraph.
//
// A long text is laid out from the top only as far as a query reaches: the paragraphs
// below hold a height estimated from their length, corrected as they are laid out, so
// that a large text costs at first what is shown of it. Every line a query returns is
// the line a full layout gives; only Height() counts estimates while some remain.
#pragma once

#include <SupportDefs.h>

#include "LineBreaker.h"
#include "ShiftedGapArray.h"
#include "ShownText.h"
#include "TextMeasurer.h"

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

  // The x of offset on its line: where the caret stands, also in text that runs right
  // to left.
  float XOnLine(const TextLine& line, int32 offset);
  // The pieces of a line to draw, with their x.
  std::vector<TextSegment> SegmentsOf(const TextLine& line);
  // Where [from, to) of a line is drawn (a selection), left to right: one stretch, or
  // more where the line runs right to left in part.
  std::vector<TextStretch> StretchesOf(const TextLine& line, int32 from, int32 to);

  bool IsBuilt() const { return fBuilt; }
  // Texts longer than this are laid out as far as queries reach, not as a whole.
  void SetLazyFrom(int32 length) { fLazyFrom = length; }
  // Whether Height() is exact: every paragraph is laid out.
  bool IsLaidOut() const { return fBuilt && fLaidOut == fParagraphs.Count(); }

private:
  struct Paragraph {
    int32 offset = 0;
    float top = 0;
    float height = 0;
    float width = 0;             // of its widest line (0 until laid out)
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
  int32 ParagraphAt(int32 offset) const;
  int32 ParagraphAtY(float y) const;
  int32 ParagraphOffset(int32 index) const;
  float ParagraphTop(int32 index) const;
  int32 ParagraphEnd(int32 index) const;
  // Lays out (or, below the laid-out paragraphs, estimates) [first, last] again.
  void Relayout(int32 first, int32 last);
  // Lays out every paragraph up to index, and up to the one at y.
  void LayOutThrough(int32 index);
  void LayOutToY(float y);
  void Estimate(Paragraph& paragraph, int32 start, int32 end);
  // The width of an average character of a style, for estimates.
  float AverageWidth(int32 style);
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

  // The bytes being measured, copied once per paragraph.
  std::string fScratch;
  // Cluster boundaries found last, kept for their memory.
  std::vector<int32> fClusters;
  int32 fScratchStart = 0;
  int32 fRunHint = 0;
  // Paragraphs [0, fLaidOut) are laid out; those after hold estimated heights.
  int32 fLaidOut = 0;
  int32 fLazyFrom = 256 * 1024;
  // Per style, the width of an average character, for estimates.
  std::vector<float> fAverageWidths;
};

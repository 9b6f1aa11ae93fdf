// Where the lines of a wrapped paragraph end. A line ends at the last place before the
// edge where the text library (TextBoundaries) lets a line begin: never before a
// closing bracket, 。、 or a small kana, never after an opening bracket, between Latin
// words only at blanks. Blanks after a line's last word hang past the edge; a word
// wider than the line is broken between clusters.
//
// The library is asked about the few characters around each line's end, not the whole
// paragraph: a line that ends at blanks between two plain Latin words (letters and
// digits, a comma or a full stop after them) ends there without asking, since the
// library has no other answer there.
#pragma once

#include <SupportDefs.h>

#include <limits>
#include <vector>

class LineBreaker {
public:
  // What measures the text: the x after drawing [from, to) from x (tabs move to their
  // stops).
  class Measure {
  public:
    virtual float Advance(int32 from, int32 to, float x) = 0;

  protected:
    ~Measure() = default;
  };

  // bytes hold the paragraph [start, end) (no line feed); offsets are the layout's.
  LineBreaker(const char* bytes, int32 start, int32 end, float width, Measure& measure);

  struct Line {
    int32 end = 0; // where the next line starts, or the paragraph's end
    float width = 0;
  };
  // The line that starts at lineStart, where the line before ended (or the paragraph
  // starts).
  Line NextLine(int32 lineStart);

  static constexpr float kNoWrap = std::numeric_limits<float>::infinity();

private:
  // A run up to a blank, a tab or a wide character (or a tab, or one wide character),
  // and the blanks after it.
  struct Group {
    int32 start = 0;
    int32 inkEnd = 0;
    int32 end = 0;
  };
  // A group that crosses the edge, looked at closely: whether it is a plain word, and
  // its clusters (offsets in the paragraph, from its start to its ink's end) where
  // they are not its characters.
  struct Crossing {
    Group group;
    bool known = false;
    bool plain = false;
    bool single = false; // one character
    std::vector<int32> clusters;
  };

  char ByteAt(int32 at) const { return fBytes[at - fStart]; }
  Group GroupAt(int32 at) const;
  // Measures groups from at (x there) on a line from lineStart until one crosses the
  // edge or the paragraph ends.
  Line Walk(int32 lineStart, int32 at, float x);
  // The line from lineStart when the ink of a group (at x) crosses the edge.
  Line BreakIn(int32 lineStart, const Group& group, float x);
  // The same when the line starts inside a group too wide for a line.
  Line ContinueIn(int32 lineStart);
  // Measures the crossing group cluster by cluster from from (x there; xAtGroup where
  // the group's part on the line starts) to where it crosses the edge.
  Line CrossIn(int32 lineStart, int32 from, float x, float xAtGroup);
  int32 ClusterAfter(int32 at) const;
  // The cluster boundary at or before at and after lineStart, else the first after it.
  int32 ClusterBoundary(int32 at, int32 lineStart);
  // The line from lineStart that crosses the edge at the cluster from (at x): it ends
  // at the last place before where the library lets a line begin, else at the cluster.
  Line EndBefore(int32 lineStart, int32 crossing, float xAtCrossing, float xAtGroup);
  void LookClosely(const Group& group);
  // ASCII letters and digits, with commas, stops and the like after them.
  bool IsPlainWord(const Group& group) const;
  // Blanks before at, where the crossing plain word starts, after a plain word's end on
  // the same line.
  bool IsPlainBreak(int32 lineStart, int32 at) const;
  // An ASCII letter, a kana or a kanji at at (its code), else 0.
  char32_t CalmAt(int32 at) const;
  // Whether a line may begin at at, between two of those, blanks or none between.
  bool IsCalmBreak(int32 lineStart, int32 at);
  // The last place in (lineStart, last] where the library lets a line begin; -1 when
  // there is none.
  int32 LastBreak(int32 lineStart, int32 last);
  // The x of offset on a line from lineStart, measured group by group as the walk does.
  float XAt(int32 lineStart, int32 offset);

  const char* fBytes;
  int32 fStart;
  int32 fEnd;
  float fWidth;
  Measure& fMeasure;
  Crossing fCrossing;
  std::vector<int32> fFound;
  std::vector<int32> fParagraphBreaks;
  bool fParagraphRead = false;
};

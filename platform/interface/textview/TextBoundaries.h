// Where text may break, how it divides into clusters and words, and where a caret
// stands in it: the platform's text library answers (the Qt layer installs its finder
// when the application starts). Until one is installed, and in tests of the text model
// alone, plain rules answer: lines break after blanks and on either side of a wide
// character, every code point is a cluster, a word is a run of letters, digits, '_' and
// non-ASCII characters, and a caret stands at the width of the text before it.
//
// Texts are UTF-8 bytes of one paragraph or a part of one (no line feeds); offsets
// count bytes from their start. Malformed bytes count as one character each.
#pragma once

#include <SupportDefs.h>

#include <functional>
#include <vector>

class BFont;

enum class TextPieceKind : uint8 { word, blank, other };

// Where a piece of a line is drawn, from left to right.
struct TextStretch {
  float left = 0;
  float right = 0;
};

// The character boundary of text whose x (the width of the text before it, as
// widthBefore measures) lies nearest to x, for text that runs left to right.
int32 nearest_offset_at_x(const char* text, int32 length, float x,
                          const std::function<float(int32)>& widthBefore);

// Sorts stretches from left to right and joins those that meet.
void merge_text_stretches(std::vector<TextStretch>* stretches);

// A stretch of text between two word boundaries.
struct TextPiece {
  int32 start = 0;
  int32 end = 0;
  TextPieceKind kind = TextPieceKind::other;
};

class TextBoundaries {
public:
  virtual ~TextBoundaries() = default;

  // The offsets strictly between 0 and length where a line may begin, in order.
  virtual void LineBreaks(const char* text, int32 length, std::vector<int32>* breaks) = 0;
  // The offsets between grapheme clusters (a flag, a letter with its marks), in order,
  // 0 and length among them.
  virtual void Clusters(const char* text, int32 length, std::vector<int32>* boundaries) = 0;
  // The text cut at its word boundaries, in order, covering all of it: words (letters,
  // digits, ideographs), runs of blanks, and the marks between them.
  virtual void Words(const char* text, int32 length, std::vector<TextPiece>* pieces) = 0;

  // The text drawn in font from x = 0 (as one run, in the display's own order, right to
  // left where the text runs so): where the caret at offset stands, and the offset
  // whose caret stands nearest to x.
  virtual float CaretX(const BFont& font, const char* text, int32 length, int32 offset) = 0;
  virtual int32 OffsetAtX(const BFont& font, const char* text, int32 length, float x) = 0;
  // Where [from, to) of the text is drawn: one stretch, or more where it runs right to
  // left in part, left to right.
  virtual void Stretches(const BFont& font, const char* text, int32 length, int32 from, int32 to,
                         std::vector<TextStretch>* stretches) = 0;
};

// The finder in use (never null). Installing null brings back the plain rules; the
// caller keeps ownership of what it installs.
TextBoundaries* text_boundaries();
void set_text_boundaries(TextBoundaries* boundaries);

// Whether text holds a character that may run right to left (Hebrew, Arabic and their
// neighbours, or a mark that turns the direction). Text without one is drawn left to
// right, each caret at the width before it; a cheap look at the bytes.
bool may_run_right_to_left(const char* text, int32 length);

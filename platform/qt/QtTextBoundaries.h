// The text view's boundaries and carets from Qt: QTextBoundaryFinder for line breaks
// (the Unicode line breaking rules, with the Japanese rules about what may not begin or
// end a line), grapheme clusters and words, and QTextLayout for where a caret stands in
// text that runs right to left, as QPainter draws it.
#pragma once

#include "TextBoundaries.h"

class QtTextBoundaries : public TextBoundaries {
public:
  void LineBreaks(const char* text, int32 length, std::vector<int32>* breaks) override;
  void Clusters(const char* text, int32 length, std::vector<int32>* boundaries) override;
  void Words(const char* text, int32 length, std::vector<TextPiece>* pieces) override;
  float CaretX(const BFont& font, const char* text, int32 length, int32 offset) override;
  int32 OffsetAtX(const BFont& font, const char* text, int32 length, float x) override;
  void Stretches(const BFont& font, const char* text, int32 length, int32 from, int32 to,
                 std::vector<TextStretch>* stretches) override;
};

// Measures text for the layout through the fonts of a document's style table. Widths
// are remembered per style and piece of text: diaries repeat their words, and asking
// the font engine costs far more than a lookup.
#pragma once

#include "StyleTable.h"
#include "TextMeasurer.h"
#include "WidthCache.h"

#include <vector>

class StyleMeasurer : public TextMeasurer {
public:
  explicit StyleMeasurer(const StyleTable& styles) : fStyles(styles) {}

  float Width(const char* bytes, int32 length, int32 style) override;
  TextLineMetrics Metrics(int32 style) override;
  // Through the text library (TextBoundaries), in the style's font.
  float CaretX(const char* bytes, int32 length, int32 offset, int32 style) override;
  int32 OffsetAtX(const char* bytes, int32 length, float x, int32 style) override;
  void Stretches(const char* bytes, int32 length, int32 from, int32 to, int32 style,
                 std::vector<TextStretch>* stretches) override;
  // Forgets what was measured (the fonts may measure differently now).
  void Reset();

private:
  const StyleTable& fStyles;
  WidthCache fWidths;
  std::vector<TextLineMetrics> fMetrics;
  std::vector<bool> fKnown;
};

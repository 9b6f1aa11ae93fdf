/*
 * Measures text in the font that a style index selects, and keeps the results that are asked for
 * again and again. Width looks in a cache before it asks the font, and Metrics fills one entry per
 * style on first use. Caret positions, hit tests and stretches are not kept: they go to whichever
 * finder text_boundaries() returns at that moment. What is kept is found by style index, so Reset
 * must follow whenever an index comes to mean another font.
 */
#include "StyleMeasurer.h"

#include "TextBoundaries.h"

namespace {
// Pieces longer than this are measured each time; the cache is emptied when it grows
// past its limit.
constexpr int32 kLongestCached = 48;
constexpr size_t kCacheLimit = 200000;
} // namespace

float StyleMeasurer::Width(const char* bytes, int32 length, int32 style)
{
  if (length <= 0)
    return 0;
  if (length > kLongestCached)
    return fStyles.At(style).font.StringWidth(bytes, length);
  float width = 0;
  if (fWidths.Find(bytes, length, style, &width))
    return width;
  if (fWidths.Size() >= kCacheLimit)
    fWidths.Clear();
  width = fStyles.At(style).font.StringWidth(bytes, length);
  fWidths.Add(bytes, length, style, width);
  return width;
}

TextLineMetrics StyleMeasurer::Metrics(int32 style)
{
  // A negative index, such as StyleRunBuffer gives for a text without runs, takes the metrics of
  // style 0.
  if (style < 0)
    style = 0;
  // Both vectors grow together, so fKnown can tell a measured entry from one that resize merely
  // created.
  if (static_cast<size_t>(style) >= fMetrics.size()) {
    fMetrics.resize(style + 1);
    fKnown.resize(style + 1, false);
  }
  if (!fKnown[style]) {
    font_height height;
    fStyles.At(style).font.GetHeight(&height);
    fMetrics[style] = TextLineMetrics{height.ascent, height.descent, height.leading};
    fKnown[style] = true;
  }
  return fMetrics[style];
}

void StyleMeasurer::Reset()
{
  fWidths.Clear();
  fMetrics.clear();
  fKnown.clear();
}

float StyleMeasurer::CaretX(const char* bytes, int32 length, int32 offset, int32 style)
{
  return text_boundaries()->CaretX(fStyles.At(style).font, bytes, length, offset);
}

int32 StyleMeasurer::OffsetAtX(const char* bytes, int32 length, float x, int32 style)
{
  return text_boundaries()->OffsetAtX(fStyles.At(style).font, bytes, length, x);
}

void StyleMeasurer::Stretches(const char* bytes, int32 length, int32 from, int32 to, int32 style,
                              std::vector<TextStretch>* stretches)
{
  text_boundaries()->Stretches(fStyles.At(style).font, bytes, length, from, to, stretches);
}

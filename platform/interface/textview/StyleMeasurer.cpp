#include "StyleMeasurer.h"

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
    return styles_.At(style).font.StringWidth(bytes, length);
  float width = 0;
  if (widths_.Find(bytes, length, style, &width))
    return width;
  if (widths_.Size() >= kCacheLimit)
    widths_.Clear();
  width = styles_.At(style).font.StringWidth(bytes, length);
  widths_.Add(bytes, length, style, width);
  return width;
}

TextLineMetrics StyleMeasurer::Metrics(int32 style)
{
  if (style < 0)
    style = 0;
  if (static_cast<size_t>(style) >= metrics_.size()) {
    metrics_.resize(style + 1);
    known_.resize(style + 1, false);
  }
  if (!known_[style]) {
    font_height height;
    styles_.At(style).font.GetHeight(&height);
    metrics_[style] = TextLineMetrics{height.ascent, height.descent, height.leading};
    known_[style] = true;
  }
  return metrics_[style];
}

void StyleMeasurer::Reset()
{
  widths_.Clear();
  metrics_.clear();
  known_.clear();
}

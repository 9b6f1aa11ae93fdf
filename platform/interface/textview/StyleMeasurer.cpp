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
  key_.assign(reinterpret_cast<const char*>(&style), sizeof(style));
  key_.append(bytes, length);
  auto found = widths_.find(key_);
  if (found != widths_.end())
    return found->second;
  if (widths_.size() >= kCacheLimit)
    widths_.clear();
  float width = styles_.At(style).font.StringWidth(bytes, length);
  widths_.emplace(key_, width);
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
  widths_.clear();
  metrics_.clear();
  known_.clear();
}

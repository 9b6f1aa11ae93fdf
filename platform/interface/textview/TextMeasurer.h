// How the layout measures text. The view answers through BFont; tests give fixed
// metrics, so that line breaks and offsets do not depend on the fonts installed.
#pragma once

#include <SupportDefs.h>

#include "TextBoundaries.h"

#include <vector>

struct TextLineMetrics {
  float ascent = 0;
  float descent = 0;
  float leading = 0;
};

class TextMeasurer {
public:
  virtual ~TextMeasurer() = default;

  // The advance of bytes (UTF-8, no tabs or line ends) drawn in style.
  virtual float Width(const char* bytes, int32 length, int32 style) = 0;
  virtual TextLineMetrics Metrics(int32 style) = 0;

  // Bytes drawn as one piece in style, in the display's order (right to left where the
  // text runs so): where the caret before offset stands, and the offset whose caret
  // stands nearest to x. The layout asks only for text that may run right to left; by
  // default the text runs left to right.
  virtual float CaretX(const char* bytes, int32 length, int32 offset, int32 style);
  virtual int32 OffsetAtX(const char* bytes, int32 length, float x, int32 style);
  // Where [from, to) of the bytes is drawn, left to right.
  virtual void Stretches(const char* bytes, int32 length, int32 from, int32 to, int32 style,
                         std::vector<TextStretch>* stretches);
};

inline float TextMeasurer::CaretX(const char* bytes, int32, int32 offset, int32 style)
{
  return Width(bytes, offset, style);
}

inline int32 TextMeasurer::OffsetAtX(const char* bytes, int32 length, float x, int32 style)
{
  return nearest_offset_at_x(bytes, length, x,
                             [&](int32 offset) { return Width(bytes, offset, style); });
}

inline void TextMeasurer::Stretches(const char* bytes, int32, int32 from, int32 to, int32 style,
                                    std::vector<TextStretch>* stretches)
{
  stretches->assign(1, TextStretch{Width(bytes, from, style), Width(bytes, to, style)});
}

// How the layout measures text. The view answers through BFont; tests give fixed
// metrics, so that line breaks and offsets do not depend on the fonts installed.
#pragma once

#include <SupportDefs.h>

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
};

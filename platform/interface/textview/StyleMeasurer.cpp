#include "StyleMeasurer.h"

float StyleMeasurer::Width(const char* bytes, int32 length, int32 style)
{
  return styles_.At(style).font.StringWidth(bytes, length);
}

TextLineMetrics StyleMeasurer::Metrics(int32 style)
{
  font_height height;
  styles_.At(style).font.GetHeight(&height);
  return TextLineMetrics{height.ascent, height.descent, height.leading};
}

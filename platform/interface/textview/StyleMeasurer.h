// Measures text for the layout through the fonts of a document's style table.
#pragma once

#include "StyleTable.h"
#include "TextMeasurer.h"

class StyleMeasurer : public TextMeasurer {
public:
  explicit StyleMeasurer(const StyleTable& styles) : styles_(styles) {}

  float Width(const char* bytes, int32 length, int32 style) override;
  TextLineMetrics Metrics(int32 style) override;

private:
  const StyleTable& styles_;
};

/*
 * Picks text sizes by walking ascending thresholds; a width equal to a threshold belongs to the
 * class above it.
 */
#include "calpanel/PanelSizing.h"

const float sizeThresh[4] = {100, 140, 378, 500};
const float monthFontSizeList[5] = {10, 12, 14, 18, 24};
const float daysFontSizeList[5] = {8, 9, 10, 12, 18};

float GetFontSize(float width, const float thresholds[4], const float sizes[5])
{
  for (int i = 0; i < 4; i++) {
    if (thresholds[i] > width) {
      return sizes[i];
    }
  }
  return sizes[4];
}

int32 GetSizeIndex(float width)
{
  for (float threshold : sizeThresh) {
    if (width < threshold) {
      return static_cast<int32>(threshold);
    }
  }
  return 1000;
}

float HeaderHeightFor(float monthFontSize)
{
  return static_cast<float>(monthFontSize + 2 * panelMargin);
}

float DaysFontSizeFor(float width)
{
  // Width 120 has class 140; 140 is not above 140, so the lookup goes on to 378 and gives 10, not
  // 9.
  return GetFontSize(static_cast<float>(GetSizeIndex(width)), sizeThresh, daysFontSizeList);
}

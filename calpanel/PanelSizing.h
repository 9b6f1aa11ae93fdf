// How a calendar panel sizes its texts from its width.
#pragma once

#include <SupportDefs.h>

extern const float sizeThresh[4];        // 100, 140, 378, 500
extern const float monthFontSizeList[5]; // header text by width
extern const float daysFontSizeList[5];  // weekday names and day numbers by size class

// The spacing unit of the panel.
inline constexpr double panelMargin = 4.0;

// sizes[i] for the first threshold greater than width, else sizes[4]; a width that is
// not a number takes sizes[4].
float GetFontSize(float width, const float thresholds[4], const float sizes[5]);

// 100, 140, 378, 500 or 1000: the first threshold greater than width, else 1000.
int32 GetSizeIndex(float width);

// The header strip is its text's size with a margin above and below.
float HeaderHeightFor(float monthFontSize);

// The size of weekday names and day numbers for a panel width: the size class itself
// is looked up, so each width gets the size of the next class up.
float DaysFontSizeFor(float width);

/*
 * Checks how a panel's width picks its month font, size class, weekday font and header height,
 * first at the edges of each width band and then in a sweep over the weekday sizes.
 */
#include "calpanel/PanelSizing.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct WidthCase {
  float width;
  float monthFont;
  int32 sizeClass;
  float daysFont;
  float headerHeight;
};

// A band includes its lower bound: 99.9 still gets month size 10, while 100 gets 12. NAN lands in
// the widest band, zero and negative widths in the narrowest.
const WidthCase widths[] = {
    {99.9f, 10, 100, 9, 18},      {100, 12, 140, 10, 20},    {139.9f, 12, 140, 10, 20},
    {140, 14, 378, 12, 22},       {204.6f, 14, 378, 12, 22}, {377.9f, 14, 378, 12, 22},
    {378, 18, 500, 18, 26},       {499.9f, 18, 500, 18, 26}, {500, 24, 1000, 18, 32},
    {NAN, 24, 1000, 18, 32},      {0, 10, 100, 9, 18},       {-5, 10, 100, 9, 18},
    {INFINITY, 24, 1000, 18, 32},
};

TEST(PanelSizing, FontSizesAndHeaderByPanelWidth)
{
  for (const WidthCase& c : widths) {
    float month = GetFontSize(c.width, sizeThresh, monthFontSizeList);
    EXPECT_EQ(month, c.monthFont) << c.width;
    EXPECT_EQ(GetSizeIndex(c.width), c.sizeClass) << c.width;
    EXPECT_EQ(DaysFontSizeFor(c.width), c.daysFont) << c.width;
    // The header height follows from the month size and not from the width, so a wrong month size
    // fails here too: 14 gives 22.
    EXPECT_EQ(HeaderHeightFor(month), c.headerHeight) << c.width;
  }
}

TEST(PanelSizing, SmallestDaySizeIsNeverChosen)
{
  // Half steps are exact in a float, so the sweep meets 100, 140, 378 and 500 themselves and not
  // just widths near them.
  for (float w = -10; w < 1200; w += 0.5f) {
    EXPECT_NE(DaysFontSizeFor(w), daysFontSizeList[0]) << w;
  }
}

} // namespace

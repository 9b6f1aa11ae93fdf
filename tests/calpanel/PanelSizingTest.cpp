/*
 * Checks the tables that turn a panel's width into font sizes, a size class and a header height,
 * and the arithmetic that finds the month a panel shows from its offset to the current one.
 */
#include "calpanel/PanelSizing.h"

#include <cmath>

#include <gtest/gtest.h>

#include "calpanel/ShownMonth.h"

namespace {

struct WidthCase {
  float width;
  float monthFont;
  int32 sizeClass;
  float daysFont;
  float headerHeight;
};

// Each limit belongs to the wider class: 139.9 still gets a month font of 12, and 140 gets 14.
// Zero and negative widths fall in the narrowest class, NaN and infinity in the widest. The header
// is 8 taller than the month font.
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
    EXPECT_EQ(HeaderHeightFor(month), c.headerHeight) << c.width;
  }
}

TEST(PanelSizing, SmallestDaySizeIsNeverChosen)
{
  for (float w = -10; w < 1200; w += 0.5f) {
    EXPECT_NE(DaysFontSizeFor(w), daysFontSizeList[0]) << w;
  }
}

struct ShownCase {
  long offset, month, year;
  long shownMonth, shownYear;
};

// Offsets may pass more than one year end. From January 2000, -13 gives month index 0 - 13 = -13,
// which is two years back plus 11, so December 1998.
const ShownCase shown[] = {
    {-1, 1, 2003, 12, 2002},  {0, 1, 2003, 1, 2003},   {1, 1, 2003, 2, 2003},
    {-1, 12, 2002, 11, 2002}, {0, 12, 2002, 12, 2002}, {1, 12, 2002, 1, 2003},
    {-1, 7, 2020, 6, 2020},   {1, 11, 1999, 12, 1999}, {-13, 1, 2000, 12, 1998},
    {14, 12, 2000, 2, 2002},  {-12, 1, 2000, 1, 1999},
};

TEST(ShownMonth, CarriesAcrossTheYearsEnds)
{
  for (const ShownCase& c : shown) {
    ShownMonth s = ShownMonthAt(c.offset, c.month, c.year);
    EXPECT_EQ(s.month, c.shownMonth) << c.offset << " from " << c.month << "/" << c.year;
    EXPECT_EQ(s.year, c.shownYear) << c.offset << " from " << c.month << "/" << c.year;
  }
}

} // namespace

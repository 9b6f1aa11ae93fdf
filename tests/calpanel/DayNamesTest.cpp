/*
 * Checks that the column width and the language pick the expected table of weekday names, with
 * cases on both sides of the limits at 20 and 54.
 */
#include "calpanel/DayNames.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct NamesCase {
  float cellWidth;
  bool japanese;
  const char* const* names;
};

const NamesCase names[] = {
    {19.9f, false, Singledaynames}, {19.9f, true, Singledaynames}, {20, false, Shortdaynames},
    {20, true, ShortdaynamesJ},     {53.9f, false, Shortdaynames}, {53.9f, true, ShortdaynamesJ},
    {54, false, Daynames},          {54, true, DaynamesJ},         {0, true, Singledaynames},
    {300, false, Daynames},
};

TEST(DayNames, ChosenByColumnWidthAndLanguage)
{
  for (const NamesCase& c : names) {
    // Compares pointers, not text: the function must return the very array named in the case.
    EXPECT_EQ(DayNamesFor(c.cellWidth, c.japanese), c.names)
        << c.cellWidth << (c.japanese ? " Japanese" : " English");
  }
  EXPECT_STREQ(Daynames[3], "Wednesday");
  EXPECT_STREQ(ShortdaynamesJ[6], "土");
  EXPECT_STREQ(DaynamesJ[0], "日曜日");
}

} // namespace

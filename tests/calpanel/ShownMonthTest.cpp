/*
 * Checks which month and year a panel shows when it stands a number of months before or after a
 * given month.
 */
#include "calpanel/ShownMonth.h"

#include <gtest/gtest.h>

namespace {

struct ShownCase {
  long offset, month, year;
  long shownMonth, shownYear;
};

// Offsets may pass more than one year end: 13 months back from January 2000 is December 1998, and
// 14 on from December 2000 is February 2002. Twelve back keeps the month and changes the year
// alone.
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

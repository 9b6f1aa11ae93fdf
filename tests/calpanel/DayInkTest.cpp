/*
 * Checks which ink a day number gets from its weekday (0 is Sunday), its kind of holiday and the
 * switch that shows holidays, one table row per case.
 */
#include "calpanel/DayInk.h"

#include <gtest/gtest.h>

namespace {

struct InkCase {
  int weekday;
  HolidayKind holiday;
  bool showHolidays;
  DayInk ink;
};

// With the switch on, a holiday of any kind outranks the weekday; with it off, the holiday is
// ignored, so a national holiday on a Wednesday stays black.
const InkCase inks[] = {
    {0, HolidayKind::none, false, DayInk::red},
    {6, HolidayKind::none, false, DayInk::blue},
    {3, HolidayKind::none, true, DayInk::black},
    {3, HolidayKind::national, true, DayInk::red},
    {3, HolidayKind::national, false, DayInk::black},
    {6, HolidayKind::national, true, DayInk::red}, // a Saturday holiday is red, not blue
    {6, HolidayKind::national, false, DayInk::blue},
    {1, HolidayKind::substitute, true, DayInk::red},
    {2, HolidayKind::citizens, true, DayInk::red},
    {0, HolidayKind::national, true, DayInk::red},
};

TEST(DayInk, SundaysSaturdaysAndHolidays)
{
  for (const InkCase& c : inks) {
    EXPECT_EQ(InkOfDay(c.weekday, c.holiday, c.showHolidays), c.ink)
        << "weekday " << c.weekday << " kind " << static_cast<int>(c.holiday)
        << (c.showHolidays ? " on" : " off");
  }
}

} // namespace

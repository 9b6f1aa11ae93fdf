#include "calpanel/GridLayout.h"

#include <chrono>

#include <gtest/gtest.h>

#include "calpanel/PanelSizing.h"

namespace {

using namespace std::chrono;

TEST(GridLayout, SevenColumnsAndSixRowsBelowHeaderAndNames)
{
  GridLayout g = GridLayout::ForPanel(200, 180, 22, 12, panelMargin);
  EXPECT_FLOAT_EQ(g.gridLeft, 4);
  // Header 22, names 12 and margin 4 make 38. The rows share what is left above the bottom margin:
  // (180 - 38 - 4) / 6 = 23.
  EXPECT_FLOAT_EQ(g.gridTop, 38);
  EXPECT_FLOAT_EQ(g.cellWidth, 192.0f / 7);
  EXPECT_FLOAT_EQ(g.cellHeight, 23);
  EXPECT_FLOAT_EQ(g.gridRight, 196);
  EXPECT_FLOAT_EQ(g.gridBottom, 176);
  EXPECT_FLOAT_EQ(g.NamesBaseline(), 35);
  EXPECT_FLOAT_EQ(g.ColumnCenter(0), 4 + 192.0f / 14);
  EXPECT_FLOAT_EQ(g.ColumnCenter(6), 4 + 6.5f * 192.0f / 7);
  // Text of size 12 centred in a row of 23: baseline 17.5 below the row's top.
  EXPECT_FLOAT_EQ(g.DayBaseline(0, 12), 38 + 17.5f);
  EXPECT_FLOAT_EQ(g.DayBaseline(5, 12), 38 + 5 * 23 + 17.5f);
}

struct CellCase {
  int year, month, day;
  int row, column;
};

const CellCase cells[] = {
    {2002, 12, 21, 2, 6},                      // a Saturday in the third row
    {2002, 12, 1, 0, 0},                       // the month starts on a Sunday
    {2002, 12, 31, 4, 2}, {2003, 3, 31, 5, 1}, // 31 days from a Saturday: the sixth row
    {2015, 2, 28, 3, 6},                       // a common February from a Sunday: four rows
    {2000, 1, 1, 0, 6},   {2000, 1, 2, 1, 0},
};

TEST(GridLayout, CellsOfChosenDays)
{
  for (const CellCase& c : cells) {
    year_month_day first{year{c.year}, month{static_cast<unsigned>(c.month)}, day{1}};
    // c_encoding counts from Sunday as 0, which matches the grid's columns.
    int firstWeekday = static_cast<int>(weekday{sys_days{first}}.c_encoding());
    GridCell cell = CellOfDay(c.day, firstWeekday);
    EXPECT_EQ(cell.row, c.row) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(cell.column, c.column) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(GridLayout, TodaysCellFromItsWeekdayMatchesTheCalendar)
{
  for (sys_days d = sys_days{1990y / 1 / 1}; d <= sys_days{2030y / 12 / 31}; d += days{1}) {
    year_month_day ymd{d};
    int when = static_cast<int>(ymd.year()) * 10000 +
               static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
               static_cast<int>(static_cast<unsigned>(ymd.day()));
    int dayOfMonth = static_cast<int>(static_cast<unsigned>(ymd.day()));
    int wd = static_cast<int>(weekday{d}.c_encoding());
    int firstWeekday =
        static_cast<int>(weekday{sys_days{ymd.year() / ymd.month() / 1}}.c_encoding());
    // Today's cell is found without the weekday of the 1st, because the day and its own weekday
    // imply it: a 21st on a Saturday means 6 - 20 = -14, a multiple of 7, so the 1st was a Sunday.
    GridCell today = CellOfToday(dayOfMonth, wd);
    GridCell expected = CellOfDay(dayOfMonth, firstWeekday);
    // ASSERT ends the sweep at the first wrong date instead of reporting thousands; the message
    // shows it as a number such as 20021221.
    ASSERT_EQ(today.row, expected.row) << when;
    ASSERT_EQ(today.column, wd) << when;
    ASSERT_EQ(expected.column, wd) << when;
    ASSERT_LE(today.row, 5) << when;
  }
}

TEST(GridLayout, APointInACellFindsTheDayDrawnThere)
{
  const GridLayout g = GridLayout::ForPanel(200, 180, 22, 12, panelMargin);
  // December 2002 starts on a Sunday and has 31 days: five rows, the sixth empty.
  for (int d = 1; d <= 31; d++) {
    const GridCell cell = CellOfDay(d, 0);
    GridCell found;
    // Near each corner of the cell and at its centre.
    for (float fx : {0.05f, 0.5f, 0.95f}) {
      for (float fy : {0.05f, 0.5f, 0.95f}) {
        const float x = g.gridLeft + (static_cast<float>(cell.column) + fx) * g.cellWidth;
        const float y = g.gridTop + (static_cast<float>(cell.row) + fy) * g.cellHeight;
        ASSERT_TRUE(g.CellAt(x, y, &found)) << d;
        EXPECT_EQ(DayInCell(found, 0, 31), d) << d << " at " << fx << ", " << fy;
      }
    }
  }
  GridCell cell;
  EXPECT_FALSE(g.CellAt(g.gridLeft - 1, g.gridTop + 5, &cell));
  EXPECT_FALSE(g.CellAt(g.gridLeft + 5, g.gridTop - 1, &cell));
  EXPECT_FALSE(g.CellAt(g.gridRight, g.gridTop + 5, &cell));
  EXPECT_FALSE(g.CellAt(g.gridLeft + 5, g.gridBottom, &cell));
  // Cells before the 1st and after the last day show nothing.
  EXPECT_EQ(DayInCell(GridCell{0, 5}, 6, 31), 0);
  EXPECT_EQ(DayInCell(GridCell{0, 6}, 6, 31), 1);
  EXPECT_EQ(DayInCell(GridCell{5, 1}, 6, 31), 31);
  EXPECT_EQ(DayInCell(GridCell{5, 2}, 6, 31), 0);
}

} // namespace

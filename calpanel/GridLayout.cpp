/*
 * Turns a panel's size into grid edges and cell sizes, and maps between points, cells and days.
 * CellAt followed by DayInCell finds the day at a point; CellOfDay goes the other way, counting
 * cells row by row from the weekday of the 1st.
 */
#include "calpanel/GridLayout.h"

#include <algorithm>

GridLayout GridLayout::ForPanel(float boundsWidth, float boundsHeight, float headerHeight,
                                float daysFontSize, double margin)
{
  GridLayout g;
  g.gridLeft = static_cast<float>(margin);
  g.gridTop = static_cast<float>(headerHeight + daysFontSize + margin);
  g.cellWidth = static_cast<float>((boundsWidth - 2 * margin) / 7);
  g.cellHeight = static_cast<float>((boundsHeight - g.gridTop - margin) / 6);
  g.gridRight = g.gridLeft + 7 * g.cellWidth;
  g.gridBottom = g.gridTop + 6 * g.cellHeight;
  return g;
}

float GridLayout::ColumnCenter(int column) const
{
  return (static_cast<float>(column) + 0.5f) * cellWidth + gridLeft;
}

float GridLayout::DayBaseline(int row, float daysFontSize) const
{
  return gridTop + static_cast<float>(row) * cellHeight + (cellHeight + daysFontSize) * 0.5f;
}

bool GridLayout::CellAt(float x, float y, GridCell* cell) const
{
  // A panel smaller than its header and margins yields cells of zero or negative size, which must
  // not reach the divisions below.
  if (cellWidth <= 0 || cellHeight <= 0 || x < gridLeft || y < gridTop || x >= gridRight ||
      y >= gridBottom) {
    return false;
  }
  // Rounding just inside the right edge could otherwise give column 7.
  cell->column = std::min(static_cast<int>((x - gridLeft) / cellWidth), 6);
  cell->row = std::min(static_cast<int>((y - gridTop) / cellHeight), 5);
  return true;
}

GridCell CellOfDay(int dayOfMonth, int firstWeekday)
{
  int index = dayOfMonth - 1 + firstWeekday;
  return {index / 7, index % 7};
}

int DayInCell(GridCell cell, int firstWeekday, int monthLength)
{
  const int day = cell.row * 7 + cell.column - firstWeekday + 1;
  return day >= 1 && day <= monthLength ? day : 0;
}

// Agrees with CellOfDay: the 1st on a Saturday gives 0 / 7, row 0, and the 31st on a Monday gives
// 35 / 7, row 5.
GridCell CellOfToday(int dayOfMonth, int weekday)
{
  // Days before today in its row are weekday many; the row is what fits above.
  return {(dayOfMonth - weekday + 5) / 7, weekday};
}

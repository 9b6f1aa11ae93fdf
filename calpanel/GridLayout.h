// Where the month grid of a calendar panel lies: seven columns, Sunday first, and six
// rows below the header strip and the weekday names. Plain geometry in panel
// coordinates, so that the drawing and the tests share it.
#pragma once

struct GridCell {
  int row;    // 0 to 5
  int column; // 0 Sunday to 6 Saturday
};

struct GridLayout {
  float gridLeft = 0;
  float gridTop = 0;
  float gridRight = -1;
  float gridBottom = -1;
  float cellWidth = 0;
  float cellHeight = 0;

  // The grid for a panel of the given bounds width and height (a bounds rectangle
  // from 0,0), below a header of headerHeight and a row of names of daysFontSize.
  static GridLayout ForPanel(float boundsWidth, float boundsHeight, float headerHeight,
                             float daysFontSize, double margin);

  // Centre of a column, where weekday names and day numbers are centred.
  float ColumnCenter(int column) const;
  // Baseline of the day numbers of a row, the text centred in the row's height.
  float DayBaseline(int row, float daysFontSize) const;
  // Baseline of the weekday names, just above the grid.
  float NamesBaseline() const { return gridTop - 3; }
  // The cell that holds a point of the panel; false outside the grid.
  bool CellAt(float x, float y, GridCell* cell) const;
};

// The cell of a day of the month whose 1st falls on firstWeekday (0 Sunday).
GridCell CellOfDay(int dayOfMonth, int firstWeekday);

// The day of the month shown in a cell (the inverse of CellOfDay), or 0 for a cell
// before the 1st or after the month's last day.
int DayInCell(GridCell cell, int firstWeekday, int monthLength);

// The cell of today from its day of the month and its weekday alone.
GridCell CellOfToday(int dayOfMonth, int weekday);

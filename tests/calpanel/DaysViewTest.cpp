/*
 * Checks the drawn month grid in two ways: by counting coloured pixels inside a cell, and by
 * reading the text, position and colour of the grid's labels. Each test opens the three panels,
 * may move the shown date or change a setting, and then looks at the result. The settings and the
 * shown date live outside the panels, so a test that changes them while the panels are open calls
 * InvalidatePanels before it reads anything. The pixel tests rely on the harness's fixed today, 21
 * December 2002.
 */
#include "calpanel/DaysView.h"

#include "calendar/YYMMDD.h"
#include "calpanel/DayNames.h"
#include "calpanel/GridLayout.h"
#include "tests/calpanel/CalPanelHarness.h"

namespace {

class DaysViewTest : public CalPanelHarness {
protected:
  // A cell of a panel's grid, inset so that no grid line falls inside.
  BRect Cell(int panel, int row, int column)
  {
    // Rows and columns count from 0 with Sunday first. In December 2002, which starts on a Sunday,
    // the 21st has index 20, so it lies in row 20 / 7 = 2 and column 20 % 7 = 6.
    const PnCalView* p = fPanels[panel];
    BRect grid = p->Grid()->GridRect();
    float left = grid.left + p->cellWidth * static_cast<float>(column);
    float top = grid.top + p->cellHeight * static_cast<float>(row);
    return BRect(left + 2, top + 3, left + p->cellWidth - 3, top + p->cellHeight - 2);
  }

  int Count(int panel, int row, int column, bool (*test)(rgb_color))
  {
    return CountPixels(panel, Cell(panel, row, column), test);
  }

  // Indexes into fPanels: the month before the shown date, its own month, and the month after.
  static constexpr int previous = 0;
  static constexpr int current = 1;
  static constexpr int next = 2;
};

// December 2002: the 1st a Sunday, today Saturday the 21st, the Emperor's Birthday on
// Monday the 23rd.
TEST_F(DaysViewTest, December2002ShowsTodayWeekendsAndTheHoliday)
{
  OpenPanels();
  SaveImage("calpanel-december-2002.png");

  // Today's cell, row 2 of Saturday's column, is filled yellow; its number stays blue.
  BRect today = Cell(current, 2, 6);
  // Samples a point near the cell's corner, away from the centred number, so it sees the fill and
  // not a digit.
  EXPECT_TRUE(IsTodayYellow(
      PixelOf(current, static_cast<int>(today.left) + 1, static_cast<int>(today.top) + 1)));
  EXPECT_GT(CountPixels(current, today, IsTodayYellow), 20);
  // The ink counts are low bounds, not exact numbers, so the test does not depend on the precise
  // shape of the digits.
  EXPECT_GT(Count(current, 2, 6, IsBlueInk), 3);

  for (int row = 0; row < 5; row++) { // Sundays 1, 8, 15, 22, 29
    EXPECT_GT(Count(current, row, 0, IsRedInk), 3) << "Sunday of row " << row;
    EXPECT_EQ(Count(current, row, 0, IsBlueInk), 0) << "Sunday of row " << row;
  }
  // One row fewer than for Sundays: the fifth row holds the 29th to the 31st and ends on Tuesday,
  // so its Saturday cell has no number.
  for (int row = 0; row < 4; row++) { // Saturdays 7, 14, 21, 28
    EXPECT_GT(Count(current, row, 6, IsBlueInk), 3) << "Saturday of row " << row;
    EXPECT_EQ(Count(current, row, 6, IsRedInk), 0) << "Saturday of row " << row;
  }
  EXPECT_GT(Count(current, 3, 1, IsRedInk), 3) << "the 23rd";
  // A plain Tuesday, the 24th: black, neither red nor blue.
  EXPECT_GT(Count(current, 3, 2, IsDarkNeutralInk), 3);
  EXPECT_EQ(Count(current, 3, 2, IsRedInk), 0);
  EXPECT_EQ(Count(current, 3, 2, IsBlueInk), 0);
  // Only one yellow cell in all three panels.
  EXPECT_EQ(Count(current, 2, 5, IsTodayYellow), 0);
  // Scans the whole panels, since the 21st of a neighbouring month could be marked by mistake in
  // any cell.
  for (int panel : {previous, next}) {
    BRect all = fPanels[panel]->Bounds();
    EXPECT_EQ(CountPixels(panel, all, IsTodayYellow), 0) << "panel " << panel;
  }
}

TEST_F(DaysViewTest, HolidaysOffLeaveOnlyTheWeekendsColoured)
{
  // Set before the panels open, so their first drawing already leaves holidays out and no further
  // redraw is needed.
  showHolidays = false;
  OpenPanels();
  EXPECT_EQ(Count(current, 3, 1, IsRedInk), 0) << "the 23rd";
  EXPECT_GT(Count(current, 3, 1, IsDarkNeutralInk), 3) << "the 23rd";
  EXPECT_GT(Count(current, 3, 0, IsRedInk), 3) << "Sunday the 22nd";
}

TEST_F(DaysViewTest, YellowCellFollowsTodayNotTheShownWeek)
{
  OpenPanels();
  ShowDate(2003, 1, 10); // the panels show December, January and February
  InvalidatePanels();
  // December has moved to the left panel, and the yellow cell must move with it to the same row 2,
  // column 6. The 10th of January, the shown date, must stay unfilled.
  EXPECT_GT(Count(previous, 2, 6, IsTodayYellow), 20);
  EXPECT_EQ(CountPixels(current, fPanels[current]->Bounds(), IsTodayYellow), 0);
  EXPECT_EQ(CountPixels(next, fPanels[next]->Bounds(), IsTodayYellow), 0);
}

TEST_F(DaysViewTest, VerticalLinesOnlyInRowsTallerThan15)
{
  struct Case {
    float height;
    bool lines;
  };
  // Rows of (height - 38 - 4) / 6 pixels below a header of 22 and names of 12.
  const Case cases[] = {{153.6f, true}, {138.0f, true}, {132.0f, false}, {120.0f, false}};
  for (const Case& c : cases) {
    OpenPanels(panelWidth, c.height);
    const PnCalView* p = fPanels[current];
    // The limit is strict: a height of 138 gives rows of (138 - 42) / 6 = 16 and lines, while 132
    // gives exactly 15 and none.
    EXPECT_EQ(p->cellHeight > 15, c.lines) << c.height;
    BRect grid = p->Grid()->GridRect();
    // Near the border between Sunday's and Monday's columns. Cell widths are fractional, so the
    // line may land a pixel to either side, and the loop below tries all three positions.
    float x = grid.left + p->cellWidth - 1;
    int dark = 0;
    for (int row = 0; row < 6; row++) {
      // Halfway down the row, so that a horizontal grid line is not mistaken for a vertical one.
      int y = static_cast<int>(grid.top + p->cellHeight * (static_cast<float>(row) + 0.5f));
      for (int dx = -1; dx <= 1; dx++) {
        rgb_color c2 = PixelOf(current, static_cast<int>(x) + dx, y);
        if (c2.red < 100 && c2.green < 100 && c2.blue < 100) {
          dark++;
          // Stops at the first dark pixel, so a row counts once however thick its line is, and six
          // rows give at most 6.
          break;
        }
      }
    }
    if (c.lines) {
      EXPECT_EQ(dark, 6) << c.height;
    } else {
      EXPECT_EQ(dark, 0) << c.height;
    }
  }
}

// The width here is the whole panel's, unlike the cell width in the DayNames tests.
struct NamesCase {
  float width;
  bool japanese;
  const char* const* names;
};

TEST_F(DaysViewTest, WeekdayNamesFitTheColumns)
{
  // Columns of (width - 8) / 7.
  const NamesCase cases[] = {
      {140, false, Singledaynames},   {140, true, Singledaynames}, {148, false, Shortdaynames},
      {204.8f, true, ShortdaynamesJ}, {386, false, Daynames},      {386, true, DaynamesJ},
  };
  for (const NamesCase& c : cases) {
    dateJp = c.japanese;
    OpenPanels(c.width, 200);
    const DaysView* grid = fPanels[current]->Grid();
    // Checks the choice of table by its pointer, and the loop below then checks that the labels
    // really took their text from it. A panel of 386 gives columns of 378 / 7 = 54, the least
    // width for full names.
    EXPECT_EQ(grid->DayNames(), c.names) << c.width;
    for (int i = 0; i < 7; i++) {
      EXPECT_STREQ(grid->ColumnLabel(i).Text(), c.names[i]) << c.width;
      EXPECT_EQ(grid->ColumnLabel(i).Alignment(), B_ALIGN_CENTER);
    }
  }
}

// Row and column are where the last day must land, counted from 0.
struct MonthCase {
  int year, month;
  int lastDay, lastRow, lastColumn;
};

TEST_F(DaysViewTest, DaysFillTheRowsTheirMonthNeeds)
{
  const MonthCase cases[] = {
      {2003, 3, 31, 5, 1}, // 31 days from a Saturday: all six rows
      {2015, 2, 28, 3, 6}, // a common February from a Sunday: four rows
      {2002, 12, 31, 4, 2},
  };
  OpenPanels();
  for (const MonthCase& c : cases) {
    ShowDate(c.year, c.month, 1);
    InvalidatePanels();
    const PnCalView* p = fPanels[current];
    BRect grid = p->Grid()->GridRect();
    // Rebuilds the layout from the panel's own rectangle and cell sizes, so the expected positions
    // follow the default panel size instead of fixed numbers. For March 2003 the 31st has index 30
    // + 6 = 36, hence row 5, column 1.
    GridLayout g{grid.left, grid.top, grid.right, grid.bottom, p->cellWidth, p->cellHeight};
    BPoint origin = p->Grid()->DayLabel(c.lastDay).Origin();
    EXPECT_FLOAT_EQ(origin.x, g.ColumnCenter(c.lastColumn)) << c.year << "-" << c.month;
    EXPECT_FLOAT_EQ(origin.y, g.DayBaseline(c.lastRow, p->daysFontSize))
        << c.year << "-" << c.month;
  }
}

struct ColourCase {
  int year, month, day;
  bool holidays;
  rgb_color colour;
};

// Exact colours for comparing with a label's Color(); drawn pixels are judged by the looser ink
// tests instead.
constexpr rgb_color red{255, 0, 0, 0};
constexpr rgb_color blue{0, 0, 255, 0};
constexpr rgb_color black{0, 0, 0, 0};

TEST_F(DaysViewTest, DayColoursOfTheMonthShown)
{
  const ColourCase cases[] = {
      {2002, 11, 3, true, red},    {2002, 11, 4, true, red},  // Culture Day on a Sunday
      {2001, 11, 3, true, red},                               // a Saturday holiday
      {2001, 11, 3, false, blue},  {2001, 9, 24, true, red},  // the equinox's Monday
      {2000, 1, 10, true, red},    {2000, 1, 15, true, blue}, // second Monday, not the 15th
      {1999, 1, 15, true, red},    {2000, 10, 9, true, red},
      {2026, 9, 22, true, red},    {2026, 9, 22, false, black}, // citizens' holiday
      {2026, 12, 23, true, black}, {2026, 2, 23, true, red},
      {2009, 5, 6, true, red},     {2002, 12, 24, true, black},
  };
  OpenPanels();
  for (const ColourCase& c : cases) {
    // The switch and the date must both be set before InvalidatePanels, because the label's colour
    // is read straight after it.
    showHolidays = c.holidays;
    ShowDate(c.year, c.month, 1);
    InvalidatePanels();
    EXPECT_EQ(fPanels[current]->Grid()->DayLabel(c.day).Color(), c.colour)
        << c.year << "-" << c.month << "-" << c.day << (c.holidays ? " on" : " off");
  }
}

} // namespace

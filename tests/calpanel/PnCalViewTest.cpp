#include "calpanel/PnCalView.h"

#include <string>

#include <TestApp.h>
#include <TestInput.h>

#include "calendar/YYMMDD.h"
#include "calpanel/DaysView.h"
#include "calpanel/GridLayout.h"
#include "calpanel/TimerView.h"
#include "tests/calpanel/CalPanelHarness.h"

namespace {

class PnCalViewTest : public CalPanelHarness {
protected:
  std::string HeaderText(int panel) { return fPanels[panel]->Header()->Label()->Text(); }

  // The middle of a day's cell in the current month's panel, in window coordinates.
  BPoint CellCentre(int y, int m, int d)
  {
    const PnCalView* p = fPanels[1];
    const BRect grid = p->Grid()->GridRect();
    const GridLayout g{grid.left, grid.top, grid.right, grid.bottom, p->cellWidth, p->cellHeight};
    const GridCell cell = CellOfDay(d, static_cast<int>(getDayOfWeek(y, m, 1)));
    const float x = g.ColumnCenter(cell.column);
    const float top = g.gridTop + p->cellHeight * static_cast<float>(cell.row);
    return p->ConvertToParent(BPoint(x, top + p->cellHeight / 2));
  }
};

struct WidthCase {
  float width;
  float monthFont, headerHeight, daysFont;
  // The numbers' drawn size: in the narrowest cells two digits need a smaller one.
  float numbersFont;
};

TEST_F(PnCalViewTest, SizesItsTextsByItsWidth)
{
  // At a width of 100 a column is 92 / 7, about 13 wide, and the numbers shrink from 10 to 8; at
  // 139.9 it is nearly 19 and they keep their 10.
  const WidthCase cases[] = {
      {99.9f, 10, 18, 9, 8}, {100, 12, 20, 10, 8},     {139.9f, 12, 20, 10, 10},
      {140, 14, 22, 12, 12}, {204.6f, 14, 22, 12, 12}, {377.9f, 14, 22, 12, 12},
      {378, 18, 26, 18, 18}, {499.9f, 18, 26, 18, 18}, {500, 24, 32, 18, 18},
  };
  for (const WidthCase& c : cases) {
    OpenPanels(c.width, 200);
    const PnCalView* p = fPanels[1];
    EXPECT_EQ(p->monthFontSize, c.monthFont) << c.width;
    EXPECT_EQ(p->headerHeight, c.headerHeight) << c.width;
    EXPECT_EQ(p->daysFontSize, c.daysFont) << c.width;
    BRect header = p->Header()->Frame();
    EXPECT_FLOAT_EQ(header.Width(), c.width) << c.width;
    EXPECT_FLOAT_EQ(header.Height(), c.headerHeight) << c.width;
    // The 17th stands for the two-digit numbers, which are the ones that may need the smaller
    // size.
    EXPECT_EQ(p->Grid()->DayLabel(17).Size(), c.numbersFont) << c.width;
  }
}

TEST_F(PnCalViewTest, PanelsShowTheMonthsAroundTheCurrentDateAcrossYearEnds)
{
  OpenPanels();
  ShowDate(2004, 1, 8);
  InvalidatePanels();
  EXPECT_EQ(HeaderText(0), "Dec -  2003");
  EXPECT_EQ(HeaderText(1), "Jan -  2004");
  EXPECT_EQ(HeaderText(2), "Feb -  2004");

  ShowDate(2003, 12, 30);
  InvalidatePanels();
  EXPECT_EQ(HeaderText(0), "Nov -  2003");
  EXPECT_EQ(HeaderText(1), "Dec -  2003");
  EXPECT_EQ(HeaderText(2), "Jan -  2004");
}

struct TipCase {
  int year, month, day;
  bool japanese;
  bool holidays;
  const char* tip;
};

TEST_F(PnCalViewTest, AHolidayNamesItselfWhereThePointerRests)
{
  const TipCase cases[] = {
      {2002, 11, 3, false, true, "Culture Day"},
      {2002, 11, 4, false, true, "Substitute Holiday"},
      {2002, 11, 3, true, true, "文化の日"},
      {2002, 11, 4, true, true, "振替休日"},
      {2026, 9, 22, false, true, "Citizens' Holiday"},
      {2019, 10, 22, true, true, "即位礼正殿の儀"},
      {2002, 11, 5, false, true, ""},  // a working day
      {2002, 11, 3, false, false, ""}, // holidays not marked: none named
  };
  for (const TipCase& c : cases) {
    dateJp = c.japanese;
    showHolidays = c.holidays;
    OpenPanels();
    ShowDate(c.year, c.month, 1);
    InvalidatePanels();
    EXPECT_EQ(TestInput::HoverToolTip(window, CellCentre(c.year, c.month, c.day)), c.tip)
        << c.year << "-" << c.month << "-" << c.day;
    TestInput::MouseMove(window, BPoint(-1, -1));
  }
}

TEST_F(PnCalViewTest, TheTipFollowsThePointerFromDayToDay)
{
  // A tip that goes fades out first.
  auto tipAfterFading = [] {
    TestApp::PumpFor(500000);
    return TestInput::ShownToolTip();
  };
  OpenPanels();
  ShowDate(2002, 11, 1);
  InvalidatePanels();
  ASSERT_EQ(TestInput::HoverToolTip(window, CellCentre(2002, 11, 3)), "Culture Day");
  // To the next day while the tip shows: it names that day at once; to a working day,
  // it goes.
  TestInput::MouseMove(window, CellCentre(2002, 11, 4));
  EXPECT_EQ(TestInput::ShownToolTip(), "Substitute Holiday");
  TestInput::MouseMove(window, CellCentre(2002, 11, 5));
  EXPECT_EQ(tipAfterFading(), "");

  // A step to another month under a resting pointer: the cell of 23 December holds
  // 18 November, no holiday, and the tip goes.
  ShowDate(2002, 12, 1);
  InvalidatePanels();
  ASSERT_EQ(TestInput::HoverToolTip(window, CellCentre(2002, 12, 23)), "The Emperor's Birthday");
  ShowDate(2002, 11, 1);
  InvalidatePanels();
  EXPECT_EQ(tipAfterFading(), "");
}

TEST_F(PnCalViewTest, SteppingIntoTheNextMonthMovesEveryPanelOn)
{
  OpenPanels();
  ShowDate(2003, 2, 26); // the last week of February
  InvalidatePanels();
  EXPECT_EQ(HeaderText(1), "Feb -  2003");

  // The panels lay out and draw inside Invalidate, before anything else is handled.
  window->Lock();
  // This gives 33 February, which normalizeYMD must turn into 5 March before any panel reads the
  // date. The window stays locked until all the panels have been invalidated.
  day += 7;
  normalizeYMD();
  for (PnCalView* p : fPanels) {
    p->Invalidate();
  }
  window->Unlock();
  EXPECT_EQ(HeaderText(0), "Feb -  2003");
  EXPECT_EQ(HeaderText(1), "Mar -  2003");
  EXPECT_EQ(HeaderText(2), "Apr -  2003");
  // 1 March 2003 is a Saturday: Sunday the 30th opens the sixth row.
  const DaysView* grid = fPanels[1]->Grid();
  // With the 1st in column 6, the 29th has index 34 and ends row 4, while the 30th has index 35
  // and starts row 5, exactly one cell height lower.
  EXPECT_FLOAT_EQ(grid->DayLabel(30).Origin().y,
                  grid->DayLabel(29).Origin().y + fPanels[1]->cellHeight);
  EXPECT_FLOAT_EQ(grid->DayLabel(31).Origin().y, grid->DayLabel(30).Origin().y);
}

} // namespace

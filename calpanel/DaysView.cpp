/*
 * Lays out and paints the weekday names and day numbers of a calendar panel through the panel's
 * own drawing calls. Invalidate runs the full path: CalculateParameters settles the font size and
 * geometry, CalculateDaysLabels chooses and fits the names, and Draw paints from those stored
 * results once the panel is in a window. The grid's edges are kept here, but the cell size and
 * base font size live in the panel, so both objects must be current before drawing. The painting
 * steps share the panel's high colour, which makes their order matter.
 */
#include "calpanel/DaysView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <FocusRing.h>
#include <Font.h>

#include <GraphicsDefs.h>

#include "calendar/YYMMDD.h"
#include "calpanel/CalendarFont.h"
#include "calpanel/DayInk.h"
#include "calpanel/DayNames.h"
#include "calpanel/GridLayout.h"
#include "calpanel/JapaneseHolidays.h"
#include "calpanel/PanelSizing.h"
#include "calpanel/PnCalView.h"
#include "calpanel/ShownMonth.h"
#include "storage/WrittenDays.h"

namespace {

constexpr rgb_color gridInterior{255, 255, 255, 255};
constexpr rgb_color gridOutline{0, 0, 0, 255};
constexpr rgb_color todayFill{255, 255, 0, 255};
constexpr rgb_color weekdayText{0, 0, 0, 0};
constexpr rgb_color sundayText{255, 0, 0, 0};
constexpr rgb_color saturdayText{0, 0, 255, 0};

constexpr float kDigitRise = 0.75f;
constexpr float kSmallestNumbers = 6;

// Rows this low have no room for vertical lines between the numbers.
constexpr float lowestRowWithLines = 15;

rgb_color ColorOf(DayInk ink)
{
  switch (ink) {
  case DayInk::red:
    return sundayText;
  case DayInk::blue:
    return saturdayText;
  case DayInk::black:
    break;
  }
  return weekdayText;
}

} // namespace

// Init lays out at once, so the panel's bounds, header height and margin must already be set. The
// pointer is kept for every later call.
DaysView::DaysView(PnCalView* panel) : panel(panel)
{
  Init();
}

DaysView::~DaysView() = default;

void DaysView::Init()
{
  for (long i = 0; i < 7; i++) {
    columnLabels[i] = CreateDayLabel(i);
  }
  // Slot 0 holds a "0" that DrawDays never reaches; it lets day d index the array directly.
  for (long i = 0; i < 32; i++) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", i);
    // The first calibration, during the first layout, gives them their size.
    dayLabels[i] = std::make_unique<StringLabel>(text, BPoint(0, 0), 0.0f);
  }
  // The labels must exist by now, because the layout that SetSize starts dereferences them.
  BRect bounds = panel->Bounds();
  SetSize(BPoint(bounds.Width(), bounds.Height() - panel->headerHeight));
}

std::unique_ptr<StringLabel> DaysView::CreateDayLabel(long)
{
  // Text, origin, size and alignment come from the first layout.
  return std::make_unique<StringLabel>("", BPoint(0, 0), 0.0f);
}

void DaysView::SetSize(BPoint)
{
  Invalidate();
}

void DaysView::FrameResized(float, float)
{
  Invalidate();
}

void DaysView::Invalidate()
{
  // The geometry comes first: the names are chosen by cell width and fitted to the space above
  // gridTop.
  CalculateParameters();
  CalculateDaysLabels();
  // Before the panel is in a window there is nothing to draw on.
  if (panel->Window() != nullptr) {
    Draw(panel->Bounds());
  }
}

void DaysView::CalculateFontSizes()
{
  CalibrateFontSizes(GetSizeIndex(panel->Bounds().Width()));
}

void DaysView::CalibrateFontSizes(long newClass)
{
  if (newClass == sizeClass) {
    return;
  }
  // Runs just when the size class changes. The size given to the labels is an upper limit that
  // FitSizes may then reduce.
  panel->daysFontSize = GetFontSize(static_cast<float>(newClass), sizeThresh, daysFontSizeList);
  for (auto& label : dayLabels) {
    label->SetSize(panel->daysFontSize);
  }
  sizeClass = static_cast<int32>(newClass);
}

void DaysView::CalculateParameters()
{
  // The font size must be settled before the geometry, since ForPanel reserves the height of the
  // names' row from it.
  CalculateFontSizes();
  BRect bounds = panel->Bounds();
  GridLayout g = GridLayout::ForPanel(bounds.Width(), bounds.Height(), panel->headerHeight,
                                      panel->daysFontSize, panel->margin);
  gridLeft = g.gridLeft;
  gridTop = g.gridTop;
  panel->cellWidth = g.cellWidth;
  panel->cellHeight = g.cellHeight;
  gridRight = g.gridRight;
  gridBottom = g.gridBottom;
  gridRect = BRect(gridLeft, gridTop, gridRight, gridBottom);
}

GridLayout DaysView::Layout() const
{
  // Joins the edges kept here with the cell size kept in the panel, both as CalculateParameters
  // last left them.
  return GridLayout{gridLeft, gridTop, gridRight, gridBottom, panel->cellWidth, panel->cellHeight};
}

int DaysView::DayAt(BPoint where) const
{
  GridCell cell;
  if (!Layout().CellAt(where.x, where.y, &cell)) {
    return 0;
  }
  const ShownMonth shown = panel->Shown();
  // Uses the same weekday of the 1st as DrawDays, so a point leads back to the number drawn in its
  // cell; blank cells give 0.
  return DayInCell(cell, static_cast<int>(getDayOfWeek(shown.year, shown.month, 1)),
                   static_cast<int>(daysInMonth(shown.year, shown.month)));
}

void DaysView::CalculateDaysLabels()
{
  dayNames = DayNamesFor(panel->cellWidth, dateJp);
  FitSizes();
  for (long i = 0; i < 7; i++) {
    CalculateColumnLabel(*columnLabels[i], i);
  }
}

void DaysView::FitSizes()
{
  // One size for all seven names and one for all numbers, the largest up to the
  // panel's size at which the widest fits its cell, a little inside the lines.
  BFont font;
  panel->GetFont(&font);
  const float width = panel->cellWidth - 3;
  const float namesHeight = gridTop - panel->headerHeight - 1;
  // The name set is compared by its pointer, so a switch to another set fits again even when the
  // cells keep their size. A default key has no name set and negative sizes, so the first layout
  // is fitted too.
  const FitKey key{width, namesHeight, panel->cellHeight, panel->daysFontSize, dayNames};
  if (key == fIttedFor)
    return;
  fIttedFor = key;
  // Each result becomes the limit for the next name, so the size can only fall and the final one
  // suits all seven.
  fNamesSize = panel->daysFontSize;
  for (long i = 0; i < 7; i++) {
    fNamesSize =
        std::min(fNamesSize, FittingSize(font, dayNames[i], fNamesSize, width, namesHeight));
  }
  // Digits have no descent and rise to about three quarters of the size: in low rows
  // that, not the line's height, must fit.
  fNumbersSize =
      std::min(panel->daysFontSize,
               std::max(kSmallestNumbers, std::floor((panel->cellHeight - 3) / kDigitRise)));
  // The height limit of 1e6 leaves only the width to decide here, as the row height is already
  // applied above: a row 15 pixels high allows (15 - 3) / 0.75 = 16.
  for (long d = 1; d <= 31; d++) {
    fNumbersSize =
        std::min(fNumbersSize, FittingSize(font, dayLabels[d]->Text(), fNumbersSize, width, 1e6f));
  }
  for (auto& label : dayLabels) {
    label->SetSize(fNumbersSize);
  }
  // The descent is measured at the names' final size, because CalculateColumnLabel keeps their
  // baseline clear of the grid by it.
  font.SetSize(fNamesSize);
  font_height line;
  font.GetHeight(&line);
  fNamesDescent = line.descent;
}

void DaysView::CalculateColumnLabel(StringLabel& label, long column)
{
  GridLayout g = Layout();
  label.SetText(dayNames[column]);
  // A descender stays above the grid's top line.
  const float baseline = std::min(g.NamesBaseline(), gridTop - 1 - fNamesDescent);
  label.SetOrigin(BPoint(g.ColumnCenter(static_cast<int>(column)), baseline));
  label.SetSize(fNamesSize);
  label.SetAlignment(B_ALIGN_CENTER);
}

void DaysView::Draw(BRect update)
{
  ShownMonth shown = panel->Shown();

  panel->SetHighColor(panel->backgroundColor);
  panel->FillRect(update);
  panel->SetHighColor(gridInterior);
  panel->FillRect(gridRect);
  panel->SetHighColor(gridOutline);
  panel->StrokeRect(gridRect);

  // CellOfToday gives a cell whatever month is shown, so the month and year are checked here. The
  // fill comes before the lines and numbers, which would otherwise be covered.
  if (shown.month == thisMonth && shown.year == thisYear) {
    DrawTodaysCell();
  }
  for (auto& label : columnLabels) {
    label->Draw(panel);
  }
  // The lines take the black the weekday names leave as the high colour.
  DrawLines();
  DrawDays(shown.month, shown.year);
  if (focus_ring_shown(panel))
    DrawCursor(shown);
}

void DaysView::DrawCursor(ShownMonth shown)
{
  const CalendarDate cursor = panel->Cursor();
  // CellOfDay would place a date of another month as if it belonged to this one, so such a cursor
  // gets no ring.
  if (cursor.year != shown.year || cursor.month != shown.month)
    return;
  const GridCell cell =
      CellOfDay(cursor.day, static_cast<int>(getDayOfWeek(shown.year, shown.month, 1)));
  const float cw = panel->cellWidth;
  const float ch = panel->cellHeight;
  // Inside the cell's lines (DrawLines) and the grid's outline.
  const float bottom = std::min(gridTop + ch * static_cast<float>(cell.row + 1), gridBottom - 1);
  // With gridLeft 0 and cells 20 wide, the lines beside column 2 lie at x 39 and 59, and the ring
  // runs from 41 to 58.
  draw_focus_ring(panel, BRect(gridLeft + cw * static_cast<float>(cell.column) + 1,
                               gridTop + ch * static_cast<float>(cell.row) + 2,
                               gridLeft + cw * static_cast<float>(cell.column + 1) - 2, bottom));
}

void DaysView::DrawTodaysCell()
{
  // Both values come from getToday, so the weekday of the 1st is not needed.
  GridCell cell = CellOfToday(thisDay, dayOfWeek);
  float cw = panel->cellWidth;
  float ch = panel->cellHeight;
  panel->SetHighColor(todayFill);
  panel->FillRect(BRect(gridLeft + cw * static_cast<float>(cell.column) + 1,
                        gridTop + ch * static_cast<float>(cell.row) + 1,
                        gridLeft + cw * static_cast<float>(cell.column + 1) - 1,
                        gridTop + ch * static_cast<float>(cell.row + 1) - 1));
  // Puts back the colour Draw had set before the call.
  panel->SetHighColor(gridOutline);
}

void DaysView::DrawLines()
{
  float cw = panel->cellWidth;
  float ch = panel->cellHeight;
  if (ch > lowestRowWithLines) {
    // Six lines part the seven columns, as five part the six rows below; the outline from Draw
    // closes the outer edges.
    for (int i = 1; i <= 6; i++) {
      float x = gridLeft + cw * static_cast<float>(i) - 1;
      panel->StrokeLine(BPoint(x, gridTop + 1), BPoint(x, gridBottom - 1));
    }
  }
  for (int i = 1; i <= 5; i++) {
    float y = gridTop + ch * static_cast<float>(i) + 1;
    panel->StrokeLine(BPoint(gridLeft + 1, y), BPoint(gridRight - 1, y));
  }
}

// Walks the days in order and lets CellOfDay place them. A month of 31 days that begins on a
// Saturday ends at index 36, in row 5 and column 1, so all six rows can be needed.
void DaysView::DrawDays(long shownMonthNumber, long shownYear)
{
  GridLayout g = Layout();
  int firstWeekday = static_cast<int>(getDayOfWeek(shownYear, shownMonthNumber, 1));
  int length = static_cast<int>(daysInMonth(shownYear, shownMonthNumber));
  // The entries are read for every day even with the marking off, so they must be initialised.
  MonthHolidays holidays{};
  if (showHolidays) {
    holidays = JapaneseHolidays(static_cast<int>(shownYear), static_cast<int>(shownMonthNumber));
  }
  for (int d = 1; d <= length && d <= 31; d++) {
    GridCell cell = CellOfDay(d, firstWeekday);
    StringLabel& label = *dayLabels[d];
    label.SetColor(ColorOf(InkOfDay(cell.column, holidays[d], showHolidays)));
    label.SetAlignment(B_ALIGN_CENTER);
    // The number sits above the row's lower line however low the row is.
    const float rowBottom = gridTop + panel->cellHeight * static_cast<float>(cell.row + 1) - 1;
    label.SetOrigin(BPoint(g.ColumnCenter(cell.column),
                           std::min(g.DayBaseline(cell.row, fNumbersSize), rowBottom)));
    label.Draw(panel);
    // The panel may have no record of written days; then no number is underlined.
    if (panel->writtenDays != nullptr &&
        panel->writtenDays->Has(static_cast<int32>(shownYear), static_cast<int32>(shownMonthNumber),
                                d)) {
      // A day that holds writing: its number underlined, in the number's ink.
      const float half = panel->StringWidth(label.Text()) / 2;
      // The label's own origin already includes the limit set by rowBottom, so the underline
      // follows a number that was moved up.
      const BPoint origin = label.Origin();
      const float x = g.ColumnCenter(cell.column);
      panel->SetHighColor(ColorOf(InkOfDay(cell.column, holidays[d], showHolidays)));
      panel->StrokeLine(BPoint(x - half, origin.y + 2), BPoint(x + half, origin.y + 2));
      // The underline may have been red or blue; later drawing finds the outline's black again.
      panel->SetHighColor(gridOutline);
    }
  }
}

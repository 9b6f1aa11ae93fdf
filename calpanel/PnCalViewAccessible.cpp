// The calendar as a screen reader reads it: a table named by its month, the weekday
// names over its columns and a cell for every day, named by its full date, with today,
// the day's holiday and the days that hold writing said after the name.
#include "calpanel/PnCalView.h"

#include <string>
#include <vector>

#include "calendar/DateRules.h"
#include "calendar/YYMMDD.h"
#include "calpanel/DayNames.h"
#include "calpanel/DaysView.h"
#include "calpanel/JapaneseHolidays.h"
#include "storage/WrittenDays.h"

namespace {

constexpr int32 kColumns = 7;

struct MonthGrid {
  int32 firstWeekday; // of the 1st, 0 Sunday
  int32 length;
  int32 rows;
};

MonthGrid GridOf(ShownMonth shown)
{
  MonthGrid grid{};
  grid.firstWeekday = static_cast<int32>(getDayOfWeek(shown.year, shown.month, 1));
  grid.length = static_cast<int32>(daysInMonth(shown.year, shown.month));
  grid.rows = (grid.firstWeekday + grid.length + kColumns - 1) / kColumns;
  return grid;
}

std::string Joined(const std::vector<std::string>& words, bool japanese)
{
  std::string text;
  for (const std::string& word : words)
    text += (text.empty() ? "" : japanese ? "、" : ", ") + word;
  return text;
}

} // namespace

int32 PnCalView::CountAccessibleParts(const accessible_path& path) const
{
  if (!path.empty())
    return 0;
  return kColumns + GridOf(Shown()).rows * kColumns;
}

int32 PnCalView::PartOfDay(int32 dayOfMonth) const
{
  return kColumns + GridOf(Shown()).firstWeekday + dayOfMonth - 1;
}

void PnCalView::GetAccessibleDescription(const accessible_path& path,
                                         accessible_description* description) const
{
  BView::GetAccessibleDescription(path, description);
  const MonthGrid monthGrid = GridOf(Shown());
  if (path.empty()) {
    description->role = B_ACCESSIBLE_TABLE;
    description->rowCount = monthGrid.rows;
    description->columnCount = kColumns;
    return;
  }
  if (path.size() != 1 || path[0] < 0 || path[0] >= CountAccessibleParts({}))
    return;
  if (path[0] >= kColumns) {
    DescribeCell(path[0] - kColumns, description);
    return;
  }
  const int32 column = path[0];
  const BRect cells = grid->GridRect();
  description->role = B_ACCESSIBLE_COLUMN_HEADER;
  description->name = (dateJp ? DaynamesJ : Daynames)[column];
  description->column = column;
  description->frame =
      BRect(cells.left + cellWidth * static_cast<float>(column), headerHeight,
            cells.left + cellWidth * static_cast<float>(column + 1) - 1, cells.top - 1);
}

void PnCalView::DescribeCell(int32 cell, accessible_description* description) const
{
  const ShownMonth shown = Shown();
  const MonthGrid monthGrid = GridOf(shown);
  const BRect cells = grid->GridRect();
  description->role = B_ACCESSIBLE_TABLE_CELL;
  description->row = cell / kColumns;
  description->column = cell % kColumns;
  description->state = B_ACCESSIBLE_SELECTABLE;
  description->frame =
      BRect(cells.left + cellWidth * static_cast<float>(description->column),
            cells.top + cellHeight * static_cast<float>(description->row),
            cells.left + cellWidth * static_cast<float>(description->column + 1) - 1,
            cells.top + cellHeight * static_cast<float>(description->row + 1) - 1);
  const int32 dayOfMonth = cell - monthGrid.firstWeekday + 1;
  if (dayOfMonth < 1 || dayOfMonth > monthGrid.length)
    return; // a blank cell before the 1st or after the month's end
  const CalendarDate date{static_cast<int32>(shown.year), static_cast<int32>(shown.month),
                          dayOfMonth};
  description->name = SpokenDate(date, dateJp);
  std::vector<std::string> said;
  if (date.year == thisYear && date.month == thisMonth && date.day == thisDay)
    said.push_back(dateJp ? "今日" : "today");
  if (showHolidays) {
    if (const char* holiday = JapaneseHolidayName(date.year, date.month, date.day, dateJp))
      said.push_back(holiday);
  }
  if (writtenDays != nullptr && writtenDays->Has(date.year, date.month, date.day))
    said.push_back(dateJp ? "記入あり" : "written");
  description->description = Joined(said, dateJp);
  // The cursor's day is chosen and focused while the calendar has the focus.
  if (fCursor == date && IsFocus())
    description->state |= B_ACCESSIBLE_SELECTED | B_ACCESSIBLE_FOCUSED;
}

// The week window's own views read to a listener by what they show: each pane as its
// day, the title bar's arrows by where they go, the calendars as their months.
#include <string>

#include <PictureButton.h>
#include <TestApp.h>
#include <Window.h>

#include <gtest/gtest.h>

#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "calpanel/PnCalView.h"
#include "calpanel/TimerView.h"
#include "prefs/PnPreference.h"
#include "storage/WrittenDays.h"
#include "text/PnTextView.h"
#include "window/PnTitleView.h"
#include "window/PnView.h"

namespace {

// The names under test are built from shared globals: year, month, day, dateJp and the week
// labels. SetUp therefore gives each test the same start, Monday 22 December 2025 with English
// dates, and TearDown puts dateJp back for the tests that follow.
class SpokenNamesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    year = 2025;
    month = 12;
    day = 22;
    dateJp = false;
    // The pane names follow the week last handed to getLabels, so the labels must be filled before
    // a test builds its views.
    getLabels(year, month, day);
    window = new BWindow(BRect(50, 50, 649, 749), "week", B_TITLED_WINDOW, 0);
  }
  // Quit has to be called with the window locked. It also deletes the views attached to the
  // window, which is why the tests never delete what they pass to AddChild.
  void TearDown() override
  {
    window->Lock();
    window->Quit();
    TestApp::PumpUntilIdle();
    dateJp = false;
  }
  // The empty first argument asks about the view itself; a part inside it is asked for by its
  // index, as the calendar test does.
  std::string NameOf(const BView* view)
  {
    accessible_description description;
    view->GetAccessibleDescription({}, &description);
    return description.name;
  }
  BWindow* window = nullptr;
};

TEST_F(SpokenNamesTest, EachPaneReadsAsItsDayInTheDateLanguage)
{
  PnPreference prefs;
  // The third argument counts from Sunday as 0. In the week of Sunday 21 December, 1 gives Monday
  // the 22nd and 6 gives Saturday the 27th.
  auto* monday = new PnView(BRect(0, 0, 299, 99), "viewmon", 1, prefs);
  auto* saturday = new PnView(BRect(0, 100, 299, 199), "viewsat", 6, prefs);
  window->AddChild(monday);
  window->AddChild(saturday);
  window->Lock();
  EXPECT_EQ(NameOf(monday), "Monday 22 December 2025");
  EXPECT_EQ(NameOf(saturday), "Saturday 27 December 2025");
  // EXPECT lets the test run on after a failure, so the null check is still needed before the
  // inner view is read.
  EXPECT_NE(monday->textView, nullptr);
  if (monday->textView != nullptr) {
    EXPECT_EQ(NameOf(monday->textView), "Monday 22 December 2025");
  }

  // The next week, in Japanese.
  dateJp = true;
  getLabels(2025, 12, 29);
  monday->UpdateSpokenDay();
  EXPECT_EQ(NameOf(monday), "2025年12月29日(月)");
  window->Unlock();
}

TEST_F(SpokenNamesTest, TitleBarArrowsSayWhereTheyGo)
{
  auto* title = new PnTitleView(BRect(0, 0, 599, 29));
  window->AddChild(title);
  window->Lock();
  const struct {
    const char* view;
    const char* spoken;
  } cases[] = {
      {"prevWeekButton", "Previous week"},   {"nextWeekButton", "Next week"},
      {"prevMonthButton", "Previous month"}, {"nextMonthButton", "Next month"},
      {"prevYearButton", "Previous year"},   {"nextYearButton", "Next year"},
  };
  for (const auto& c : cases) {
    BView* button = title->FindView(c.view);
    ASSERT_NE(button, nullptr) << c.view;
    EXPECT_EQ(NameOf(button), c.spoken);
    accessible_description description;
    button->GetAccessibleDescription({}, &description);
    EXPECT_EQ(description.role, B_ACCESSIBLE_PUSH_BUTTON);
  }
  window->Unlock();
}

TEST_F(SpokenNamesTest, CalendarsReadAsTheirMonths)
{
  // The second argument is a distance in months from the shown December 2025: -1 gives November,
  // and 1 has to carry into January of the next year.
  auto* before = new PnCalView(BRect(0, 0, 149, 149), -1);
  auto* now = new PnCalView(BRect(0, 150, 149, 299), 0);
  auto* after = new PnCalView(BRect(0, 300, 149, 449), 1);
  window->AddChild(before);
  window->AddChild(now);
  window->AddChild(after);
  window->Lock();
  for (PnCalView* calendar : {before, now, after})
    calendar->Invalidate();
  EXPECT_EQ(NameOf(before), "November 2025");
  EXPECT_EQ(NameOf(now), "December 2025");
  EXPECT_EQ(NameOf(after), "January 2026");
  window->Unlock();
}

TEST_F(SpokenNamesTest, ACalendarIsATableOfItsDaysWithTodayHolidaysAndWrittenDaysSaid)
{
  // Today and the shown day are set to the same date, so that the cell of the 11th has "today" to
  // say.
  year = thisYear = 2027;
  month = thisMonth = 1;
  day = thisDay = 11;
  showHolidays = true;
  // The 11th has words under its header and the 12th only a blank line, so only the 11th may be
  // said to be written.
  const WrittenDays written =
      WrittenDays::Find("**Jan 11 Mon**\nA walk.\n**Jan 12 Tue**\n\n", 2027, false);
  auto* calendar = new PnCalView(BRect(0, 0, 204, 153), 0);
  calendar->writtenDays = &written;
  window->AddChild(calendar);
  window->Lock();
  calendar->Invalidate();
  accessible_description table;
  calendar->GetAccessibleDescription({}, &table);
  EXPECT_EQ(table.role, B_ACCESSIBLE_TABLE);
  EXPECT_EQ(table.name, "January 2027");
  // Five blank cells before Friday the 1st and 31 days make 36 cells, one more than five rows
  // hold.
  EXPECT_EQ(table.rowCount, 6); // the 1st a Friday, the 31st a Sunday
  EXPECT_EQ(table.columnCount, 7);
  ASSERT_EQ(calendar->CountAccessibleParts({}), 7 + 6 * 7);
  // Parts 0 to 6 are the weekday headers, which have row -1; the cells follow row by row from part
  // 7. The 11th comes after 5 blanks and 10 days, so it is cell 15: row 15 / 7 = 2, column 15 % 7
  // = 1.
  const struct {
    bool japanese;
    int32 part;
    accessible_role role;
    const char* name;
    const char* said;
    int32 row, column;
  } parts[] = {
      {false, 0, B_ACCESSIBLE_COLUMN_HEADER, "Sunday", "", -1, 0},
      {true, 6, B_ACCESSIBLE_COLUMN_HEADER, "土曜日", "", -1, 6},
      {false, 7, B_ACCESSIBLE_TABLE_CELL, "", "", 0, 0}, // before the 1st
      {false, 7 + 5, B_ACCESSIBLE_TABLE_CELL, "Friday 1 January 2027", "New Year's Day", 0, 5},
      {false, 7 + 15, B_ACCESSIBLE_TABLE_CELL, "Monday 11 January 2027",
       "today, Coming of Age Day, written", 2, 1},
      {true, 7 + 15, B_ACCESSIBLE_TABLE_CELL, "2027年1月11日(月)", "今日、成人の日、記入あり", 2,
       1},
      {false, 7 + 16, B_ACCESSIBLE_TABLE_CELL, "Tuesday 12 January 2027", "", 2, 2},
  };
  for (const auto& p : parts) {
    SCOPED_TRACE(p.name);
    // Switching the language alone must be enough: the same cell, 7 + 15, is asked for in both
    // languages with no rebuilding in between.
    dateJp = p.japanese;
    accessible_description part;
    calendar->GetAccessibleDescription({p.part}, &part);
    EXPECT_EQ(part.role, p.role);
    EXPECT_EQ(part.name, p.name);
    EXPECT_EQ(part.description, p.said);
    EXPECT_EQ(part.row, p.row);
    EXPECT_EQ(part.column, p.column);
  }
  dateJp = false;
  // The header strip reads as what it shows, in full: today's date.
  accessible_description header;
  calendar->Header()->DescribeAccessible({}, &header);
  EXPECT_EQ(header.role, B_ACCESSIBLE_LABEL);
  EXPECT_EQ(header.name, "Monday 11 January 2027");
  window->Unlock();
  // TearDown does not reset this switch, so the test turns it off itself.
  showHolidays = false;
}

} // namespace

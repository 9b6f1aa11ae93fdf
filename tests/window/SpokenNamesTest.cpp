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
#include "prefs/PnPreference.h"
#include "text/PnTextView.h"
#include "window/PnTitleView.h"
#include "window/PnView.h"

namespace {

class SpokenNamesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    year = 2025;
    month = 12;
    day = 22;
    dateJp = false;
    getLabels(year, month, day);
    window = new BWindow(BRect(50, 50, 649, 749), "week", B_TITLED_WINDOW, 0);
  }
  void TearDown() override
  {
    window->Lock();
    window->Quit();
    TestApp::PumpUntilIdle();
    dateJp = false;
  }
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
  auto* monday = new PnView(BRect(0, 0, 299, 99), "viewmon", 1, prefs);
  auto* saturday = new PnView(BRect(0, 100, 299, 199), "viewsat", 6, prefs);
  window->AddChild(monday);
  window->AddChild(saturday);
  window->Lock();
  EXPECT_EQ(NameOf(monday), "Monday 22 December");
  EXPECT_EQ(NameOf(saturday), "Saturday 27 December");
  EXPECT_NE(monday->textView, nullptr);
  if (monday->textView != nullptr) {
    EXPECT_EQ(NameOf(monday->textView), "Monday 22 December");
  }

  // The next week, in Japanese.
  dateJp = true;
  getLabels(2025, 12, 29);
  monday->UpdateSpokenDay();
  EXPECT_EQ(NameOf(monday), "12月29日(月)");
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

} // namespace

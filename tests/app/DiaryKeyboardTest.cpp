// The whole diary by keyboard alone, through the key presses a person makes: the focus
// walking the week window, the title bar's buttons and the calendars' day cursor, the
// menus by Alt and their letters, and the dialogs closed by Escape and their close box
// as by their Cancel.
#include <string>
#include <vector>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <MenuBar.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>
#include <TestMenus.h>
#include <Window.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "calendar/YYMMDD.h"
#include "calpanel/DaysView.h"
#include "calpanel/PnCalView.h"
#include "prefs/PnPreference.h"
#include "prefs/PrefsWindow.h"
#include "text/DiaryMessages.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/PnAllYearsWindow.h"
#include "yearwindow/PnFileWindow.h"
#include "yearwindow/PnFindWindow.h"

namespace {

class DiaryKeyboardTest : public DiaryTest {
protected:
  void Press(uint32 key, uint32 modifiers = 0) { TestInput::PressKey(Week(), key, modifiers); }
  // What has the focus, as the test names it: a view's name, or "calendar k".
  std::string Focus() const
  {
    BView* focus = Week()->CurrentFocus();
    for (int k = 0; k < 3; k++) {
      if (focus == Week()->calViews[k])
        return "calendar " + std::to_string(k);
    }
    return focus != nullptr && focus->Name() != nullptr ? focus->Name() : "nothing";
  }
  std::string CurrentDate() const
  {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
  }
  std::string Cursor(int k) const
  {
    const CalendarDate cursor = Week()->calViews[k]->Cursor();
    return std::to_string(cursor.year) + "-" + std::to_string(cursor.month) + "-" +
           std::to_string(cursor.day);
  }
  void FocusCalendar(int k)
  {
    ASSERT_TRUE(Week()->Lock());
    Week()->calViews[k]->MakeFocus(true);
    Week()->Unlock();
    TestApp::PumpUntilIdle();
  }
};

TEST_F(DiaryKeyboardTest, ControlTabWalksThePanesTheTitleBarButtonsAndTheCalendarsAndBack)
{
  Start(); // Thursday 24 December 2026: the focus starts in Thursday's pane
  ASSERT_EQ(Focus(), "textthu");
  const struct {
    uint32 key;
    int32 functionKey;
    uint32 modifiers;
    const char* focus;
  } steps[] = {
      {B_TAB, 0, B_COMMAND_KEY, "textfri"},
      {B_TAB, 0, B_COMMAND_KEY, "textsat"},
      {B_TAB, 0, B_COMMAND_KEY, "prevWeekButton"},
      {B_TAB, 0, B_COMMAND_KEY, "nextWeekButton"},
      {B_TAB, 0, B_COMMAND_KEY, "prevMonthButton"},
      {B_TAB, 0, B_COMMAND_KEY, "nextMonthButton"},
      {B_TAB, 0, B_COMMAND_KEY, "prevYearButton"},
      {B_TAB, 0, B_COMMAND_KEY, "nextYearButton"},
      {B_TAB, 0, B_COMMAND_KEY, "calendar 0"},
      {B_TAB, 0, B_COMMAND_KEY, "calendar 1"},
      // A view that takes no tab passes on with Tab itself.
      {B_TAB, 0, 0, "calendar 2"},
      {B_TAB, 0, B_COMMAND_KEY, "textsun"},
      {B_TAB, 0, B_COMMAND_KEY | B_SHIFT_KEY, "calendar 2"},
      {B_TAB, 0, B_SHIFT_KEY, "calendar 1"},
      // F6 goes between the panes alone, from anywhere.
      {0, B_F6_KEY, 0, "textsun"},
      {0, B_F6_KEY, 0, "textmon"},
      {0, B_F6_KEY, B_SHIFT_KEY, "textsun"},
      {0, B_F6_KEY, B_SHIFT_KEY, "textsat"},
      {0, B_F6_KEY, 0, "textsun"},
      // Diary text keeps its tabs.
      {B_TAB, 0, 0, "textsun"},
      {B_TAB, 0, B_SHIFT_KEY, "textsun"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.focus);
    if (step.functionKey != 0)
      TestInput::PressFunctionKey(Week(), step.functionKey, step.modifiers);
    else
      Press(step.key, step.modifiers);
    EXPECT_EQ(Focus(), step.focus);
  }
  EXPECT_EQ(TextOf(Pane(0)), "\t\t\n");
  EXPECT_EQ(CurrentDate(), "2026-12-24") << "no key stepped the date";
}

TEST_F(DiaryKeyboardTest, TheTitleBarButtonsArePressedBySpaceAndEnterAndTheWeekIsSaid)
{
  Start();
  EXPECT_STREQ(Week()->AccessibleDescription(), "Week of 20 December 2026 to 26 December 2026");
  const struct {
    const char* button;
    uint32 key;
    const char* date;
    const char* said;
  } presses[] = {
      {"nextWeekButton", B_SPACE, "2026-12-31", "Week of 27 December 2026 to 2 January 2027"},
      {"prevWeekButton", B_ENTER, "2026-12-24", "Week of 20 December 2026 to 26 December 2026"},
      {"prevMonthButton", B_SPACE, "2026-11-24", "Week of 22 November 2026 to 28 November 2026"},
      {"nextYearButton", B_ENTER, "2027-11-24", "Week of 21 November 2027 to 27 November 2027"},
  };
  for (const auto& press : presses) {
    SCOPED_TRACE(press.button);
    ASSERT_TRUE(Week()->Lock());
    Week()->FindView(press.button)->MakeFocus(true);
    Week()->Unlock();
    Press(press.key);
    EXPECT_EQ(CurrentDate(), press.date);
    EXPECT_STREQ(Week()->AccessibleDescription(), press.said);
    EXPECT_EQ(Focus(), press.button) << "the button keeps the focus for the next press";
  }
}

TEST_F(DiaryKeyboardTest, TheCalendarsDayCursorMovesByDayWeekAndMonthAndEnterShowsItsWeek)
{
  Start();
  FocusCalendar(1); // December 2026, the cursor on the current date
  EXPECT_EQ(Cursor(1), "2026-12-24");
  const struct {
    uint32 key;
    const char* cursor;
  } moves[] = {
      {B_RIGHT_ARROW, "2026-12-25"}, {B_DOWN_ARROW, "2027-1-1"}, {B_LEFT_ARROW, "2026-12-31"},
      {B_UP_ARROW, "2026-12-24"},    {B_PAGE_DOWN, "2027-1-24"}, {B_PAGE_UP, "2026-12-24"},
      {B_PAGE_UP, "2026-11-24"},     {B_END, "2026-11-30"},      {B_HOME, "2026-11-1"},
      {B_ESCAPE, "2026-12-24"},      {B_PAGE_DOWN, "2027-1-24"}, {B_PAGE_DOWN, "2027-2-24"},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.cursor);
    Press(move.key);
    EXPECT_EQ(Cursor(1), move.cursor);
  }
  // The focused calendar shows the cursor's month; only Enter moves the week.
  EXPECT_EQ(Week()->calViews[1]->Shown().month, 2);
  EXPECT_EQ(CurrentDate(), "2026-12-24");
  Press(B_UP_ARROW);
  Press(B_ENTER);
  EXPECT_EQ(CurrentDate(), "2027-2-17");
  EXPECT_STREQ(YearWindow()->Title(), "2027.pn");
  EXPECT_EQ(Focus(), "calendar 1");
  EXPECT_EQ(Cursor(1), "2027-2-17");
  EXPECT_TRUE(TestAlerts::Records().empty()) << "nothing was unsaved";
}

TEST_F(DiaryKeyboardTest, ADayChosenInAnotherYearAsksTheSaveQuestionAsAStepDoes)
{
  Start();
  ClickPane(5); // Friday 25 December
  Type("Christmas Day.");
  FocusCalendar(2); // January 2027
  TestAlerts::AnswerNextWith({"Yes"});
  Press(B_ENTER);
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, "Save changes to the diary file?");
  EXPECT_NE(YearFile("2026.pn").find("**Dec 25 Fri**\nChristmas Day."), std::string::npos);
  EXPECT_EQ(CurrentDate(), "2027-1-24");
  // The chosen day is the middle calendar's now, with the cursor on it.
  EXPECT_EQ(Focus(), "calendar 1");
  EXPECT_EQ(Cursor(1), "2027-1-24");
}

TEST_F(DiaryKeyboardTest, AClickOnADayShowsItsWeek)
{
  Start();
  PnCalView* next = Week()->calViews[2]; // January 2027
  const BRect grid = next->Grid()->GridRect();
  // The first row's Saturday: 2 January.
  const BPoint saturday(grid.left + next->cellWidth * 6.5f, grid.top + next->cellHeight / 2);
  TestInput::Click(Week(), Week()->ConvertFromScreen(next->ConvertToScreen(saturday)));
  EXPECT_EQ(CurrentDate(), "2027-1-2");
  EXPECT_STREQ(YearWindow()->Title(), "2027.pn");
}

TEST_F(DiaryKeyboardTest, AltWithAMenusLetterOpensItAndTypesNothing)
{
  Start();
  const struct {
    char letter;
    int32 menu;
  } menus[] = {{'f', 0}, {'e', 1}, {'s', 2}, {'o', 3}, {'p', 4}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.letter);
    Press(static_cast<uint32>(m.letter), B_OPTION_KEY);
    EXPECT_EQ(MenuBar(Week())->OpenIndex(), m.menu);
    EXPECT_EQ(TestMenus::OpenCount(), 1);
    TestMenus::PressKey(B_ESCAPE);
  }
  Press('x', B_OPTION_KEY);
  EXPECT_EQ(TestMenus::OpenCount(), 0);
  EXPECT_EQ(TextOf(Pane(4)), "\n") << "no Alt chord typed its letter";
  // In the open Option menu, E is Expand's letter: the focused day opens on its own.
  Press('p', B_OPTION_KEY);
  TestMenus::PressKey('e');
  EXPECT_NE(Week()->dayWindows[4], nullptr);
}

TEST_F(DiaryKeyboardTest, EscapeAndTheCloseBoxCloseTheDialogsAsTheirCancelDoes)
{
  Start();
  const struct {
    const char* name;
    uint32 open;
  } dialogs[] = {{"find", kMsgFind}, {"all years", kMsgFindAllYears}, {"prefs", kMsgPreferences}};
  for (const auto& dialog : dialogs) {
    for (const bool closeBox : {false, true}) {
      SCOPED_TRACE(std::string(dialog.name) + (closeBox ? " close box" : " Escape"));
      app->PostMessage(dialog.open);
      TestApp::PumpUntilIdle();
      BWindow* window = dialog.open == kMsgFind ? static_cast<BWindow*>(app->findWindow)
                        : dialog.open == kMsgFindAllYears
                            ? static_cast<BWindow*>(app->allYearsWindow)
                            : static_cast<BWindow*>(app->prefsWindow);
      ASSERT_NE(window, nullptr);
      ASSERT_FALSE(window->IsHidden());
      if (dialog.open == kMsgPreferences) {
        // A change made before the window closes is dropped, as by Cancel.
        app->prefs->editTabWidth = 63;
      }
      const int32 windows = app->CountWindows();
      if (closeBox)
        TestInput::CloseBox(window);
      else
        TestInput::PressKey(window, B_ESCAPE);
      EXPECT_TRUE(window->IsHidden());
      EXPECT_EQ(app->CountWindows(), windows) << "hidden, not gone";
      EXPECT_EQ(app->prefs->editTabWidth, app->prefs->tabWidth);
    }
  }
  // The year file window must stay: it asks the window manager for no close box.
  EXPECT_NE(YearWindow()->Flags() & B_NOT_CLOSABLE, 0u);
}

} // namespace

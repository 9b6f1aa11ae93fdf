// Single-day windows through a person's keys, menus and close box: where they open,
// the shaded pane while they are open, and the day's text coming back to the week
// however they close.
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "prefs/PnPreference.h"
#include "tests/support/LockHolder.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "yearwindow/PnFileWindow.h"

namespace {

bool SameColor(rgb_color a, rgb_color b)
{
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

constexpr rgb_color kShaded = {220, 255, 255, 0};
constexpr rgb_color kWhite = {255, 255, 255, 0};

class SingleDayTest : public DiaryTest {
protected:
  PnWindow* DayWindow(int day) const { return Week()->dayWindows[day]; }
  PnTextView* DayText(int day) const { return DayWindow(day)->views[day]->textView; }

  // Clicks into the day's pane and presses Control+E.
  void Expand(int day)
  {
    ClickPane(day);
    PressCommand('e');
  }

  void ExpectReleased(int day)
  {
    EXPECT_EQ(DayWindow(day), nullptr) << day;
    EXPECT_TRUE(Pane(day)->IsEditable()) << day;
    EXPECT_TRUE(SameColor(Pane(day)->ViewColor(), kWhite)) << day;
  }

  void ExpectLeftYearText(const std::string& text)
  {
    ClickButton("nextWeekButton");
    ClickButton("prevWeekButton");
    EXPECT_NE(TextOf(YearText()).find(text), std::string::npos) << TextOf(YearText());
  }
};

TEST_F(SingleDayTest, SundayAndSaturdayOpenWhereTheWeekWindowPutsThemTitledByTheirDay)
{
  Start();
  Expand(0);
  Expand(6);
  ASSERT_NE(DayWindow(0), nullptr);
  ASSERT_NE(DayWindow(6), nullptr);
  struct Row {
    int day;
    BRect frame;
    const char* title;
  } rows[] = {
      {0, BRect(204.6f, 70, 872.4f, 747), "**Dec 20 Sun**"},
      {6, BRect(324.6f, 190, 992.4f, 867), "**Dec 26 Sat**"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.day);
    PnWindow* window = DayWindow(row.day);
    EXPECT_NEAR(window->Frame().left, row.frame.left, 0.01);
    EXPECT_NEAR(window->Frame().top, row.frame.top, 0.01);
    EXPECT_NEAR(window->Frame().right, row.frame.right, 0.01);
    EXPECT_NEAR(window->Frame().bottom, row.frame.bottom, 0.01);
    EXPECT_STREQ(window->Title(), row.title);
    EXPECT_EQ(window->kind, row.day);
    EXPECT_FALSE(window->IsHidden());
    for (int other = 0; other < 7; other++)
      EXPECT_EQ(window->views[other] != nullptr, other == row.day) << other;
    EXPECT_EQ(window->CurrentFocus(), DayText(row.day));
    EXPECT_FALSE(Pane(row.day)->IsEditable());
    EXPECT_TRUE(SameColor(Pane(row.day)->ViewColor(), kShaded));
    // Copying the day out leaves the pane's caret where the click put it.
    int32 start = -1;
    int32 end = -1;
    Pane(row.day)->GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
  }
  EXPECT_TRUE(DayWindow(6)->IsActive());
  EXPECT_EQ(app->dayWindowCount, 2);
  EXPECT_EQ(app->windowList.size(), 3u);

  // Expand on an open day brings its window to the front; no second window.
  const int32 windows = app->CountWindows();
  Expand(0);
  EXPECT_EQ(app->CountWindows(), windows);
  EXPECT_TRUE(DayWindow(0)->IsActive());
  EXPECT_EQ(app->dayWindowCount, 2);
}

TEST_F(SingleDayTest, WithJapaneseDatesTheTitleIsTheJapaneseHeaderLine)
{
  Start();
  app->prefs->dateJp = true;
  dateJp = true;
  Expand(0);
  ASSERT_NE(DayWindow(0), nullptr);
  EXPECT_STREQ(DayWindow(0)->Title(), "**12\xe6\x9c\x88"
                                      "20\xe6\x97\xa5(\xe6\x97\xa5)**");
}

// A date language set in the preferences while the diary runs waits for the next start:
// a single-day window opened meanwhile keeps the week window's, so the loaded year's
// headers are still found and the day's text still reaches its year.
TEST_F(SingleDayTest, ALanguageSetWhileTheDiaryRunsLeavesTheOpenYearAlone)
{
  Start();
  app->prefs->dateJp = true; // as "Set" leaves it
  Expand(3);
  ASSERT_NE(DayWindow(3), nullptr);
  EXPECT_FALSE(dateJp);
  EXPECT_STREQ(DayWindow(3)->Title(), "**Dec 23 Wed**");
  TestInput::PressKey(DayWindow(3), B_END, B_COMMAND_KEY);
  TestInput::Type(DayWindow(3), "Rain all day.");
  TestInput::PressKey(DayWindow(3), 'w', B_COMMAND_KEY);
  TestApp::PumpUntilIdle();
  ExpectReleased(3);
  ExpectLeftYearText("Rain all day.");
  const std::string year = TextOf(YearText());
  const size_t wednesday = year.find("**Dec 23 Wed**");
  ASSERT_NE(wednesday, std::string::npos);
  EXPECT_LT(year.find("Rain all day."), year.find("**Dec 24 Thu**", wednesday));
}

TEST_F(SingleDayTest, ExpandAllOpensSevenCascadingWindowsAndShrinkAllReleasesEveryPane)
{
  Start();
  Expand(2);
  PnWindow* tuesday = DayWindow(2);
  ClickPane(4);
  PressCommand('p');
  ASSERT_EQ(app->dayWindowCount, 7);
  EXPECT_EQ(app->windowList.size(), 8u);
  EXPECT_EQ(DayWindow(2), tuesday); // only the missing ones open
  for (int day = 0; day < 7; day++) {
    SCOPED_TRACE(day);
    ASSERT_NE(DayWindow(day), nullptr);
    EXPECT_NEAR(DayWindow(day)->Frame().left, 204.6 + 20 * day, 0.01);
    EXPECT_NEAR(DayWindow(day)->Frame().top, 70 + 20 * day, 0.01);
    EXPECT_FALSE(Pane(day)->IsEditable());
    EXPECT_TRUE(SameColor(Pane(day)->ViewColor(), kShaded));
  }
  ClickPane(1);
  PressCommand('s');
  EXPECT_EQ(app->dayWindowCount, 0);
  EXPECT_EQ(app->windowList.size(), 1u);
  for (int day = 0; day < 7; day++)
    ExpectReleased(day);
}

// Every way a single-day window closes itself hands what was typed back to the pane.
TEST_F(SingleDayTest, TextTypedInASingleDayWindowReachesThePaneAndTheYearHoweverItCloses)
{
  Start();
  const std::function<void(PnWindow*)> ways[] = {
      [this](PnWindow* w) {
        ChooseMenu(w, {"File", "Close"});
      },
      [this](PnWindow* w) {
        ChooseMenu(w, {"Option", "Shrink"});
      },
      [](PnWindow* w) { TestInput::PressKey(w, 'w', B_COMMAND_KEY); },
      [](PnWindow* w) { TestInput::CloseBox(w); },
  };
  int way = 0;
  for (const auto& close : ways) {
    SCOPED_TRACE(way);
    Expand(2);
    ASSERT_NE(DayWindow(2), nullptr);
    const std::string typed = "Way " + std::to_string(way) + ".";
    TestInput::PressKey(DayWindow(2), B_END, B_COMMAND_KEY);
    TestInput::Type(DayWindow(2), typed);
    close(DayWindow(2));
    TestApp::PumpUntilIdle();
    ExpectReleased(2);
    EXPECT_EQ(app->dayWindowCount, 0);
    EXPECT_NE(TextOf(Pane(2)).find(typed), std::string::npos);
    EXPECT_TRUE(Pane(2)->modified);
    ExpectLeftYearText(typed);
    way++;
  }
  EXPECT_TRUE(TestAlerts::Records().empty());
}

TEST_F(SingleDayTest, AWeekStepClosesTheWindowsAndKeepsTheirTextInTheWeekTheyShowed)
{
  Start();
  Expand(3);
  TestInput::Type(DayWindow(3), "Long day.");
  TestInput::Preedit(DayWindow(3), "\xe3\x82\x86\xe3\x81\x8d"); // an input method's "yuki"
  TestInput::Commit(DayWindow(3), "\xe9\x9b\xaa");              // committed as "snow"
  ASSERT_EQ(TextOf(DayText(3)), "Long day.\xe9\x9b\xaa\n");
  ClickButton("nextWeekButton");
  EXPECT_EQ(DayWindow(3), nullptr);
  EXPECT_EQ(app->dayWindowCount, 0);
  EXPECT_NE(TextOf(YearText()).find("**Dec 23 Wed**\nLong day.\xe9\x9b\xaa\n"), std::string::npos);
  EXPECT_EQ(TextOf(Pane(3)), "\n"); // the new week's Wednesday
  ClickButton("prevWeekButton");
  EXPECT_NE(TextOf(Pane(3)).find("Long day."), std::string::npos);
}

TEST_F(SingleDayTest, AnEmptiedDayIsHandedBackByCloseAndByTheCloseBox)
{
  Start();
  const std::function<void(PnWindow*)> ways[] = {
      [](PnWindow* w) { TestInput::PressKey(w, 'w', B_COMMAND_KEY); },
      [](PnWindow* w) { TestInput::CloseBox(w); },
  };
  int way = 0;
  for (const auto& close : ways) {
    SCOPED_TRACE(way);
    ClickPane(5);
    Type("Written, then thought better of.");
    ClickButton("nextWeekButton");
    ClickButton("prevWeekButton");
    Expand(5);
    TestInput::PressKey(DayWindow(5), 'a', B_COMMAND_KEY);
    TestInput::PressKey(DayWindow(5), B_BACKSPACE);
    ASSERT_EQ(DayText(5)->TextLength(), 0);
    close(DayWindow(5));
    TestApp::PumpUntilIdle();
    ExpectReleased(5);
    EXPECT_EQ(TextOf(Pane(5)), "");
    EXPECT_TRUE(Pane(5)->modified);
    // An emptied day is written back as one line feed.
    ExpectLeftYearText("**Dec 25 Fri**\n\n**Dec 26 Sat**");
    EXPECT_EQ(TextOf(YearText()).find("thought better"), std::string::npos);
    way++;
  }
}

TEST_F(SingleDayTest, QuittingWithSingleDayWindowsOpenAsksAboutSavingOnce)
{
  Start();
  ClickPane(0);
  PressCommand('p');
  TestInput::Type(DayWindow(4), "Christmas Eve.");
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  TestApp::PumpUntilIdle();
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, "Save changes to the diary file?");
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_EQ(app->CountWindows(), 0);
  EXPECT_NE(YearFile("2026.pn").find("**Dec 24 Thu**\nChristmas Eve."), std::string::npos);
}

TEST_F(SingleDayTest, RevertToSavedAndYearModeCloseTheWindowsFirst)
{
  Start();
  Expand(1);
  // An open single-day window may hold changes: Revert asks first.
  TestAlerts::AnswerNextWith({"Revert"});
  ChooseMenu(Week(), {"File", "Revert to Saved"});
  ExpectReleased(1);
  Expand(1);
  ChooseMenu(YearWindow(), {"Edit", "Make Editable"}); // the year file window's
  EXPECT_EQ(DayWindow(1), nullptr);
  EXPECT_FALSE(Pane(1)->IsEditable());
  // Expand in year mode takes the week back first.
  Expand(1);
  ASSERT_NE(DayWindow(1), nullptr);
  EXPECT_FALSE(YearText()->IsEditable());
  EXPECT_TRUE(Pane(0)->IsEditable());
  EXPECT_EQ(app->dayWindowCount, 1);
}

// Neither side closes a single-day window without the other's lock: the window stays
// open with its text, and the week stays where it is.
TEST_F(SingleDayTest, WithoutTheOtherWindowsLockNothingClosesAndNothingMoves)
{
  Start();
  Expand(4);
  TestInput::Type(DayWindow(4), "Carols.");
  PnWindow* thursday = DayWindow(4);
  TestApp::ResetBeeps();
  {
    LockHolder busy(Week());
    TestInput::PressKey(thursday, 'w', B_COMMAND_KEY);
  }
  TestApp::PumpUntilIdle();
  EXPECT_EQ(TestApp::BeepCount(), 1);
  ASSERT_EQ(DayWindow(4), thursday);
  EXPECT_FALSE(thursday->IsHidden());
  EXPECT_EQ(TextOf(DayText(4)), "Carols.\n");
  EXPECT_FALSE(Pane(4)->IsEditable());

  {
    LockHolder busy(thursday);
    ClickButton("nextWeekButton");
  }
  TestApp::PumpUntilIdle();
  EXPECT_STREQ(DayLabel[4], "24");
  ASSERT_EQ(DayWindow(4), thursday);
  EXPECT_EQ(TextOf(DayText(4)), "Carols.\n");

  ClickButton("nextWeekButton");
  EXPECT_STREQ(DayLabel[4], "31");
  EXPECT_EQ(DayWindow(4), nullptr);
  EXPECT_NE(TextOf(YearText()).find("**Dec 24 Thu**\nCarols.\n"), std::string::npos);
}

} // namespace

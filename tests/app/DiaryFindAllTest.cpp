// "Find in All Years...": the window from the year file window's Search menu, its
// search through every year file of the date language, and a chosen match shown in
// the week window.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <CheckBox.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <StringView.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "calendar/TodayClock.h"
#include "calendar/YYMMDD.h"
#include "storage/YearStorage.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"
#include "yearwindow/AllYearsSearch.h"
#include "yearwindow/MatchListView.h"
#include "yearwindow/PnAllYearsWindow.h"
#include "yearwindow/PnFileWindow.h"
#include "yearwindow/YearMatches.h"

namespace {

class FindAllTest : public DiaryTest {
protected:
  void WriteYears()
  {
    std::filesystem::create_directories(DataFolder());
    Write("2026.pn", "**Mar  1 Sun**\nA Walk in the park.\n**Mar  2 Mon**\nrain\n"
                     "**Mar  3 Tue**\nanother walk, and a WALK again\n");
    // The first week block begins in December of the year before.
    Write("2025.pn", "**Dec 29 Sun**\nwalk at the old year's end\n**Dec 30 Mon**\n\n"
                     "**Dec 31 Tue**\n\n**Jan  1 Wed**\nNew year walk.\n");
    Write("2026.pnj", "** 3月 1日(日)**\nwalk\n");
  }

  void Write(const char* name, const std::string& text)
  {
    std::ofstream(DataFolder() / name, std::ios::binary) << text;
  }

  PnAllYearsWindow* Window() const { return app->allYearsWindow; }
  MatchListView* List() const
  {
    return dynamic_cast<MatchListView*>(Window()->FindView("matchlist"));
  }
  std::string Count() const
  {
    return dynamic_cast<BStringView*>(Window()->FindView("matchcount"))->Text();
  }

  // Types the pattern, presses Enter and waits until the search has said it is done.
  void Search(const std::string& pattern)
  {
    Window()->Lock();
    Window()->FindView("allyearsview")->MakeFocus(true);
    Window()->Unlock();
    TestInput::PressKey(Window(), 'a', B_COMMAND_KEY);
    TestInput::PressKey(Window(), B_BACKSPACE);
    TestInput::Type(Window(), pattern);
    TestInput::PressKey(Window(), B_ENTER);
    for (int i = 0; i < 500 && Count().rfind("Searching", 0) == 0; i++)
      TestApp::PumpFor(10000);
  }

  std::string SelectedInPane(int day) const
  {
    int32 start = 0;
    int32 end = 0;
    Pane(day)->GetSelection(&start, &end);
    return TextOf(Pane(day)).substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  }
};

TEST_F(FindAllTest, ListsEveryMatchOfTheLanguagesYearsNewestFirstAndShowsTheChosenOne)
{
  WriteYears();
  FixTodayClock(2027, 3, 10);
  Start();
  TestInput::PressKey(YearWindow(), 'f', B_COMMAND_KEY | B_SHIFT_KEY);
  TestApp::PumpUntilIdle();
  ASSERT_NE(Window(), nullptr);
  EXPECT_FALSE(Window()->IsHidden());
  EXPECT_STREQ(Window()->Title(), "Find in All Years");

  Search("walk");
  EXPECT_EQ(Count(), "5 matches");
  ASSERT_EQ(Window()->Matches().size(), 5u);
  const struct {
    int32 year, month, day;
  } days[] = {{2026, 3, 1}, {2026, 3, 3}, {2026, 3, 3}, {2024, 12, 29}, {2025, 1, 1}};
  for (size_t i = 0; i < 5; i++) {
    EXPECT_EQ(Window()->Matches()[i].year, days[i].year) << i;
    EXPECT_EQ(Window()->Matches()[i].month, days[i].month) << i;
    EXPECT_EQ(Window()->Matches()[i].day, days[i].day) << i;
  }
  EXPECT_EQ(List()->CountItems(), 5);
  EXPECT_EQ(std::string(List()->Text()).substr(0, 35), "2026 Mar  1 Sun   A Walk in the par");

  // The case check box of the find window: small letters only.
  Window()->Lock();
  dynamic_cast<BCheckBox*>(Window()->FindView("ignorecase"))->SetValue(0);
  Window()->Unlock();
  Search("walk");
  EXPECT_EQ(Count(), "3 matches");
  Search("nowhere");
  EXPECT_EQ(Count(), "No matches");

  // A double click on the first match steps back a year to its week and selects it.
  Search("Walk");
  ASSERT_EQ(Count(), "1 match");
  Window()->Lock();
  const BPoint first = List()->ConvertToScreen(BPoint(30, 6));
  Window()->Unlock();
  TestAlerts::Clear();
  TestInput::Click(Window(), Window()->ConvertFromScreen(first), 2);
  TestApp::PumpUntilIdle();
  EXPECT_TRUE(TestAlerts::Records().empty()); // nothing to save in 2027
  EXPECT_EQ(year, 2026);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 1);
  EXPECT_EQ(SelectedInPane(0), "Walk");

  // Enter in the list: a match of 29 December 2024 in the 2025 file shows that copy of
  // the day, through the week's date in 2025; the changed week asks to be saved first.
  ClickPane(1);
  Type("Monday's note. ");
  Window()->Lock();
  dynamic_cast<BCheckBox*>(Window()->FindView("ignorecase"))->SetValue(1);
  Window()->Unlock();
  Search("old year");
  ASSERT_EQ(Count(), "1 match");
  Window()->Lock();
  List()->MakeFocus(true);
  Window()->Unlock();
  TestAlerts::AnswerNextWith({"Yes"});
  TestInput::PressKey(Window(), B_ENTER);
  TestApp::PumpUntilIdle();
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, "Save changes to the diary file?");
  EXPECT_EQ(Week()->Storage().fileYear, 2025);
  EXPECT_EQ(SelectedInPane(0), "old year");
}

// The week around New Year stands in both years' files: a day whose two copies say
// the same is listed once, under its own date; a copy that says something else is
// listed too.
TEST_F(FindAllTest, ADayInBothYearsFilesIsListedOnceUnderItsOwnDate)
{
  std::filesystem::create_directories(DataFolder());
  Write("2027.pn", "**Dec 31 Thu**\nsame walk\n**Jan  1 Fri**\n\n**Jan  2 Sat**\n\n");
  Write("2026.pn", "**Mar  1 Sun**\n\n**Dec 31 Thu**\nsame walk\n**Jan  1 Fri**\nother walk\n");
  FixTodayClock(2027, 3, 10);
  Start();
  TestInput::PressKey(YearWindow(), 'f', B_COMMAND_KEY | B_SHIFT_KEY);
  TestApp::PumpUntilIdle();
  ASSERT_NE(Window(), nullptr);
  Search("walk");
  EXPECT_EQ(Count(), "2 matches");
  ASSERT_EQ(Window()->Matches().size(), 2u);
  EXPECT_EQ(Window()->Matches()[0].year, 2026);
  EXPECT_EQ(Window()->Matches()[0].month, 12);
  EXPECT_EQ(Window()->Matches()[0].day, 31);
  EXPECT_EQ(Window()->Matches()[1].year, 2027);
  EXPECT_EQ(Window()->Matches()[1].month, 1);
  EXPECT_EQ(Window()->Matches()[1].day, 1);
}

} // namespace

namespace {

// A day shared by two years' files whose copies differ shows its owner's copy and then
// the other one: a match found in either copy, from either file, opens selected on
// the matched text of the day as shown; a copy like its owner's is listed once.
TEST_F(FindAllTest, AMatchInEitherCopyOfASharedDayOpensOnItsTextInTheJoinedDay)
{
  std::filesystem::create_directories(DataFolder());
  Write("2026.pn", "**Mar  1 Sun**\n\n**Dec 31 Thu**\nowner's year end\n"
                   "**Jan  1 Fri**\nold file's walk\n**Jan  2 Sat**\nsame walk\n");
  Write("2027.pn", "**Dec 31 Thu**\nthe new file's walk\n**Jan  1 Fri**\nNew Year's Day\n"
                   "**Jan  2 Sat**\nsame walk\n");
  FixTodayClock(2030, 3, 10);
  Start();
  TestInput::PressKey(YearWindow(), 'f', B_COMMAND_KEY | B_SHIFT_KEY);
  TestApp::PumpUntilIdle();
  ASSERT_NE(Window(), nullptr);
  Search("walk");
  ASSERT_EQ(Count(), "3 matches");

  const struct {
    int32 fileYear, year, month, day, pane;
    const char* shown;
  } cases[] = {
      // 2026's day found in 2027's file, after the owner's copy.
      {2027, 2026, 12, 31, 4, "owner's year end\nthe new file's walk\n"},
      // Copies alike: listed once, from the file that comes first.
      {2027, 2027, 1, 2, 6, "same walk\n"},
      // 2027's day found in 2026's file; the week moves off the year with unsaved joined
      // days, which are not kept.
      {2026, 2027, 1, 1, 5, "New Year's Day\nold file's walk\n"},
  };
  Window()->Lock();
  List()->MakeFocus(true);
  Window()->Unlock();
  for (size_t i = 0; i < std::size(cases); i++) {
    const auto& want = cases[i];
    ASSERT_LT(i, Window()->Matches().size());
    const YearMatch& match = Window()->Matches()[i];
    EXPECT_EQ(match.fileYear, want.fileYear) << i;
    EXPECT_EQ(match.year, want.year) << i;
    EXPECT_EQ(match.month, want.month) << i;
    EXPECT_EQ(match.day, want.day) << i;
    Window()->Lock();
    List()->SelectItem(static_cast<int32>(i));
    Window()->Unlock();
    TestAlerts::Clear();
    if (Week()->Storage().fileYear != want.fileYear && Week()->Storage().yearModified)
      TestAlerts::AnswerNextWith({"No"});
    TestInput::PressKey(Window(), B_ENTER);
    TestApp::PumpUntilIdle();
    EXPECT_EQ(TestAlerts::CountUnexpected(), 0) << i;
    EXPECT_EQ(Week()->Storage().fileYear, want.fileYear) << i;
    EXPECT_EQ(TextOf(Pane(want.pane)), want.shown) << i;
    EXPECT_EQ(SelectedInPane(want.pane), "walk") << i;
  }
}

// Past the listed matches a search only counts: a shared day whose copies agree counts
// once there too.
TEST_F(FindAllTest, TheCountPastTheListedMatchesTakesASharedDayOnce)
{
  std::filesystem::create_directories(DataFolder());
  std::string many = "**Mar  1 Wed**\n";
  for (int i = 0; i < AllYearsSearch::kMaxListed; i++)
    many += "walk\n";
  Write("2028.pn", many);
  Write("2027.pn", "**Dec 31 Thu**\nsame walk\n**Jan  1 Fri**\n\n");
  Write("2026.pn", "**Mar  1 Sun**\n\n**Dec 31 Thu**\nsame walk\n**Jan  1 Fri**\n\n");
  FixTodayClock(2030, 3, 10);
  Start();
  TestInput::PressKey(YearWindow(), 'f', B_COMMAND_KEY | B_SHIFT_KEY);
  TestApp::PumpUntilIdle();
  ASSERT_NE(Window(), nullptr);
  Search("walk");
  EXPECT_EQ(Count(), "5001 matches (the first 5000 listed)");
}

TEST_F(FindAllTest, TheKeyboardWalksTheFieldTheListAndOpensAMatchAndTheCountIsAStatus)
{
  WriteYears();
  FixTodayClock(2027, 3, 10);
  Start();
  TestInput::PressKey(YearWindow(), 'f', B_COMMAND_KEY | B_SHIFT_KEY);
  Search("walk");
  ASSERT_EQ(Count(), "5 matches");
  // The count is a status; a listener hears it once the search has ended.
  accessible_description status;
  Window()->FindView("matchcount")->DescribeAccessible({}, &status);
  EXPECT_EQ(status.role, B_ACCESSIBLE_STATUS);
  EXPECT_EQ(status.name, "5 matches");

  // Tab goes on from the field, which takes no tab, round to it again.
  const char* const walk[] = {"searchbutton", "ignorecase", "matchlist", "allyearsview"};
  for (const char* name : walk) {
    TestInput::PressKey(Window(), B_TAB);
    ASSERT_NE(Window()->CurrentFocus(), nullptr);
    EXPECT_STREQ(Window()->CurrentFocus()->Name(), name);
  }
  EXPECT_EQ(std::string(dynamic_cast<PnTextView*>(Window()->FindView("allyearsview"))->Text()),
            "walk");
  TestInput::PressKey(Window(), B_TAB, B_SHIFT_KEY);
  ASSERT_EQ(Window()->CurrentFocus(), List());
  EXPECT_FALSE(TestInput::InputMethodEnabled(Window())) << "nothing is typed into the list";

  // Down twice and Enter: the third match, 3 March 2026.
  TestInput::PressKey(Window(), B_DOWN_ARROW);
  TestInput::PressKey(Window(), B_DOWN_ARROW);
  TestInput::PressKey(Window(), B_UP_ARROW);
  TestInput::PressKey(Window(), B_DOWN_ARROW);
  EXPECT_EQ(List()->CurrentSelection(), 2);
  accessible_description item;
  List()->DescribeAccessible({2}, &item);
  EXPECT_EQ(item.role, B_ACCESSIBLE_LIST_ITEM);
  EXPECT_NE(item.state & B_ACCESSIBLE_FOCUSED, 0u);
  EXPECT_EQ(item.name.substr(0, 16), "2026 Mar  3 Tue ");
  TestInput::PressKey(Window(), B_ENTER);
  TestApp::PumpUntilIdle();
  EXPECT_EQ(year, 2026);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 3);
}

} // namespace

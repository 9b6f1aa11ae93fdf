// The find window through its buttons and shortcuts and the Search menus of the year
// file window and the week window: what is selected, when it beeps and when it stays
// silent.
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <AppDefs.h>
#include <Button.h>
#include <CheckBox.h>
#include <InterfaceDefs.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "calendar/TodayClock.h"
#include "calendar/YYMMDD.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "yearwindow/PnFileWindow.h"
#include "yearwindow/PnFindWindow.h"

namespace {

class FindTest : public DiaryTest {
protected:
  PnFindWindow* FindWindow() const { return app->findWindow; }
  BCheckBox* IgnoreCase() const
  {
    return dynamic_cast<BCheckBox*>(FindWindow()->FindView("ignorecase"));
  }
  PnTextView* Field() const
  {
    return dynamic_cast<PnTextView*>(FindWindow()->FindView("findview"));
  }

  void SetYearText(const std::string& text)
  {
    ASSERT_TRUE(YearWindow()->Lock());
    YearText()->SetText(text.data(), static_cast<int32>(text.size()));
    // A selection left by the case before would shift where results are expected: a case without a
    // match expects 0, 0.
    YearText()->Select(0, 0);
    YearWindow()->Unlock();
  }

  // "Find..." in the year file window's Search menu.
  void OpenFind() { ChooseMenu(YearWindow(), {"Search", "Find..."}); }

  // Replaces the entry field's text by typing.
  void TypePattern(const std::string& pattern)
  {
    // Select all and Backspace empty the field first, so an empty pattern leaves it empty instead
    // of keeping the old one.
    TestInput::PressKey(FindWindow(), 'a', B_COMMAND_KEY);
    TestInput::PressKey(FindWindow(), B_BACKSPACE);
    TestInput::Type(FindWindow(), pattern);
  }

  void Click(const char* name)
  {
    BView* view = FindWindow()->FindView(name);
    ASSERT_NE(view, nullptr) << name;
    const BRect bounds = view->Bounds();
    const BPoint centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    // The point goes through screen coordinates because a control may lie inside another view,
    // where its own coordinates and its frame say nothing direct about the window's.
    TestInput::Click(FindWindow(), FindWindow()->ConvertFromScreen(view->ConvertToScreen(centre)));
  }

  // The offsets count bytes, not characters.
  std::pair<int32, int32> Selection() const
  {
    int32 start = 0;
    int32 end = 0;
    YearText()->GetSelection(&start, &end);
    return {start, end};
  }
};

TEST_F(FindTest, TheWindowIsBuiltHiddenAndLaidOutAsTheDialogOfTheYearText)
{
  Start();
  ASSERT_NE(FindWindow(), nullptr);
  EXPECT_TRUE(FindWindow()->IsHidden());
  EXPECT_EQ(FindWindow()->target, YearWindow());
  EXPECT_STREQ(FindWindow()->Title(), "Find");
  EXPECT_EQ(FindWindow()->Frame(), BRect(20, 50, 280, 170));
  // It has a close box, which answers as Cancel does.
  EXPECT_EQ(FindWindow()->Flags(), B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
  const struct {
    const char* name;
    BRect frame;
  } controls[] = {
      {"okbutton", BRect(180, 80, 245, 105)},   {"nextbutton", BRect(100, 80, 165, 105)},
      {"cancelbutton", BRect(20, 80, 85, 105)}, {"stringview", BRect(10, 10, 60, 30)},
      {"ignorecase", BRect(20, 55, 160, 85)},   {"bbox", BRect(80, 10, 260, 45)},
      {"findview", BRect(1, 1, 178, 33)},
  };
  for (const auto& control : controls) {
    BView* view = FindWindow()->FindView(control.name);
    ASSERT_NE(view, nullptr) << control.name;
    EXPECT_EQ(view->Frame(), control.frame) << control.name;
  }
  EXPECT_EQ(FindWindow()->DefaultButton(), FindWindow()->FindView("okbutton"));
  EXPECT_EQ(IgnoreCase()->Value(), 1);
  EXPECT_EQ(FindWindow()->CurrentFocus(), Field());
  EXPECT_EQ(app->Cursor(), B_HAND_CURSOR);

  OpenFind();
  EXPECT_FALSE(FindWindow()->IsHidden());
  EXPECT_TRUE(FindWindow()->IsActive());
  OpenFind(); // only brings it to the front
  EXPECT_FALSE(FindWindow()->IsHidden());
  TestInput::PressKey(FindWindow(), 'w', B_COMMAND_KEY);
  EXPECT_TRUE(FindWindow()->IsHidden());
  PressCommand('f', YearWindow());
  EXPECT_FALSE(FindWindow()->IsHidden());
  PressCommand('n', YearWindow()); // Search, "Cancel"
  EXPECT_TRUE(FindWindow()->IsHidden());
  ChooseMenu(YearWindow(), {"Search", "Cancel"});
  OpenFind(); // hiding twice does not keep it hidden
  EXPECT_FALSE(FindWindow()->IsHidden());
  Click("cancelbutton");
  EXPECT_TRUE(FindWindow()->IsHidden());
}

// One search after another: "find" presses the Find button (new pattern, from the
// start), "next" the Find Next button, "enter" Enter (the default button), "menu" the
// year file window's Find Next (Control+G).
struct Step {
  const char* action;
  const char* pattern; // typed into the field first, when not null
  int32 start;         // the selection expected afterwards
  int32 end;
  int32 beeps; // beeps since the case began
};

// The steps of a case run in order on one text, so each starts from the selection and the pattern
// the step before left.
struct FindCase {
  const char* name;
  std::string text;
  bool ignoreCase;
  std::vector<Step> steps;
};

TEST_F(FindTest, SearchesSelectTheMatchesFromLeftToRightAndBeepOnlyWhenNothingMoreIsFound)
{
  const std::vector<FindCase> cases = {
      {"capitals match small letters when case is ignored",
       "a snow day, SNOW",
       true,
       {{"find", "SNOW", 2, 6, 0}}},
      {"case respected", "a snow day, SNOW", false, {{"find", "SNOW", 12, 16, 0}}},
      {"two Find Next after Find",
       "ab ab ab ab",
       true,
       {{"find", "ab", 0, 2, 0}, {"next", nullptr, 3, 5, 0}, {"menu", nullptr, 6, 8, 0}}},
      {"overlapping occurrences are skipped",
       "xaaa",
       true,
       {{"enter", "aa", 1, 3, 0}, {"next", nullptr, 1, 3, 1}}},
      {"a pattern longer than the rest beeps, then the end is silent",
       "abcab",
       true,
       {{"find", "abc", 0, 3, 0}, {"next", nullptr, 0, 3, 1}, {"next", nullptr, 0, 3, 1}}},
      {"an empty year text is silent",
       "",
       true,
       {{"find", "x", 0, 0, 0}, {"next", nullptr, 0, 0, 0}}},
      {"Find Next keeps the pattern of the last Find",
       "snow rain snow",
       true,
       {{"find", "snow", 0, 4, 0}, {"next", "rain", 10, 14, 0}}},
      {"Japanese matches exactly",
       "雪の日。雪",
       true,
       {{"find", "雪", 0, 3, 0}, {"next", nullptr, 12, 15, 0}}},
      {"full-width letters do not fold", "ａｂｃ", true, {{"find", "ＡＢＣ", 0, 0, 1}}},
      {"an empty pattern matches at the start", "abc", true, {{"find", "", 0, 0, 0}}},
  };
  Start();
  OpenFind();
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetYearText(c.text);
    if ((IgnoreCase()->Value() != 0) != c.ignoreCase)
      TestInput::PressKey(FindWindow(), 'i', B_COMMAND_KEY);
    ASSERT_EQ(IgnoreCase()->Value() != 0, c.ignoreCase);
    TestApp::ResetBeeps();
    int index = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(index++);
      ChooseMenu(YearWindow(), {"Search", "Find..."}); // back to the find window
      if (step.pattern != nullptr)
        TypePattern(step.pattern);
      const std::string action = step.action;
      if (action == "find")
        Click("okbutton");
      else if (action == "enter")
        TestInput::PressKey(FindWindow(), B_ENTER);
      else if (action == "next")
        Click("nextbutton");
      else
        PressCommand('g', YearWindow());
      EXPECT_EQ(Selection(), std::make_pair(step.start, step.end));
      EXPECT_EQ(TestApp::BeepCount(), step.beeps);
    }
  }
}

TEST_F(FindTest, AMatchBringsTheYearFileWindowToTheFrontWithTheMatchInView)
{
  Start();
  std::string text;
  // Enough lines to put the match far below the visible part, so the view has to scroll to show
  // it.
  for (int i = 0; i < 2000; i++)
    text += "Line " + std::to_string(i) + " of the year.\n";
  text += "The needle.\n";
  SetYearText(text);
  OpenFind();
  // Capitals find the small letters because the box starts out ticked.
  TypePattern("NEEDLE");
  Click("okbutton");
  const int32 at = static_cast<int32>(text.find("needle"));
  EXPECT_EQ(Selection(), std::make_pair(at, at + 6));
  EXPECT_TRUE(YearWindow()->IsActive());
  EXPECT_EQ(YearWindow()->CurrentFocus(), YearText());
  // Bounds moves with the scrolling and PointAt uses the same coordinates, so this holds only if
  // the match was scrolled into view.
  EXPECT_TRUE(YearText()->Bounds().Contains(YearText()->PointAt(at)));
  // Nothing found: the selection and the windows stay as they were.
  OpenFind();
  TypePattern("haystack");
  Click("okbutton");
  EXPECT_EQ(Selection(), std::make_pair(at, at + 6));
  EXPECT_TRUE(FindWindow()->IsActive());
}

TEST_F(FindTest, TheShortcutsToggleTheBoxUndoInTheFieldAndControlSDoesNothing)
{
  Start();
  OpenFind();
  // The shortcut and then the click each switch the box twice, so both directions are tested and
  // the box ends ticked as it began.
  TestInput::PressKey(FindWindow(), 'i', B_COMMAND_KEY);
  EXPECT_EQ(IgnoreCase()->Value(), 0);
  TestInput::PressKey(FindWindow(), 'i', B_COMMAND_KEY);
  EXPECT_EQ(IgnoreCase()->Value(), 1);
  Click("ignorecase");
  EXPECT_EQ(IgnoreCase()->Value(), 0);
  Click("ignorecase");
  EXPECT_EQ(IgnoreCase()->Value(), 1);

  TestInput::Type(FindWindow(), "frost");
  TestInput::PressKey(FindWindow(), 'z', B_COMMAND_KEY);
  EXPECT_EQ(TextOf(Field()), "");
  // The first undo takes back the whole typed word; the second undoes that undo and brings the
  // word back.
  TestInput::PressKey(FindWindow(), 'z', B_COMMAND_KEY);
  EXPECT_EQ(TextOf(Field()), "frost");

  TestApp::ResetBeeps();
  // Doing nothing is checked three ways: the text is unchanged, the window stays open and there is
  // no beep.
  TestInput::PressKey(FindWindow(), 's', B_COMMAND_KEY);
  EXPECT_EQ(TextOf(Field()), "frost");
  EXPECT_FALSE(FindWindow()->IsHidden());
  EXPECT_EQ(TestApp::BeepCount(), 0);
}

} // namespace

namespace {

TEST_F(FindTest, TabLeavesTheFieldWithoutATabAndTheFieldIsNamedByItsLabel)
{
  Start();
  OpenFind();
  TypePattern("walk");
  // The controls in reading order (the buttons left to right), round to the field.
  const char* const walk[] = {"ignorecase", "cancelbutton", "nextbutton", "okbutton", "findview"};
  for (const char* name : walk) {
    TestInput::PressKey(FindWindow(), B_TAB);
    ASSERT_NE(FindWindow()->CurrentFocus(), nullptr);
    EXPECT_STREQ(FindWindow()->CurrentFocus()->Name(), name);
  }
  TestInput::PressKey(FindWindow(), B_TAB, B_SHIFT_KEY);
  EXPECT_STREQ(FindWindow()->CurrentFocus()->Name(), "okbutton");
  EXPECT_EQ(TextOf(Field()), "walk");
  accessible_description field;
  Field()->DescribeAccessible({}, &field);
  EXPECT_EQ(field.name, "Find");
}

} // namespace

namespace {

// The week window's Search menu: the find window searches the loaded year, unsaved
// days included, and a match is shown in its day's pane.
TEST_F(FindTest, FindFromTheWeekWindowShowsEachMatchInItsDaysPaneAndGoesOnFromThere)
{
  // Wednesday 10 March 2027: the week of 7 to 13 March.
  FixTodayClock(2027, 3, 10);
  Start();
  ClickPane(1);
  Type("Lantern on Monday.");
  ClickButton("nextWeekButton");
  ClickPane(2);
  Type("A lantern the week after.");
  ClickButton("prevWeekButton");
  ClickPane(3);
  Type("lanterns, not saved.");
  ClickPane(0);

  TestApp::ResetBeeps();
  PressCommand('f', Week());
  ASSERT_FALSE(FindWindow()->IsHidden());
  TypePattern("lantern");
  TestInput::PressKey(FindWindow(), B_ENTER);
  struct Shown {
    const char* sunday; // the week shown, by its Sunday's label
    int pane;
    int32 start;
  };
  const Shown expected[] = {{" 7", 1, 0}, {" 7", 3, 0}, {"14", 2, 2}};
  for (size_t i = 0; i < std::size(expected); i++) {
    SCOPED_TRACE(i);
    if (i > 0)
      PressCommand('g', Week());
    EXPECT_STREQ(DayLabel[0], expected[i].sunday);
    EXPECT_EQ(Week()->CurrentFocus(), Pane(expected[i].pane));
    int32 start = -1;
    int32 end = -1;
    Pane(expected[i].pane)->GetSelection(&start, &end);
    EXPECT_EQ(start, expected[i].start);
    EXPECT_EQ(end, expected[i].start + 7);
  }
  EXPECT_EQ(TestApp::BeepCount(), 0);
  // Nothing after the last: a beep, and the week stays.
  PressCommand('g', Week());
  EXPECT_EQ(TestApp::BeepCount(), 1);
  EXPECT_STREQ(DayLabel[0], "14");
  // Find Next goes on from where the caret is: back in March's first week, from the
  // start of Monday's pane, the next match is Monday's own.
  ClickButton("prevWeekButton");
  ClickPane(1);
  Pane(1)->Select(0, 0);
  PressCommand('g', Week());
  EXPECT_STREQ(DayLabel[0], " 7");
  EXPECT_EQ(Week()->CurrentFocus(), Pane(1));
  EXPECT_TRUE(TestAlerts::Records().empty());

  // The year file window's own Find still searches its text.
  OpenFind();
  EXPECT_FALSE(FindWindow()->forWeek);
  Click("okbutton");
  EXPECT_EQ(YearWindow()->CurrentFocus(), YearText());
  EXPECT_EQ(Selection().second - Selection().first, 7);
}

TEST_F(FindTest, ShowYearFileBringsTheYearFileWindowToTheFront)
{
  Start();
  TestInput::PressKey(Week(), 'y', B_COMMAND_KEY | B_SHIFT_KEY);
  EXPECT_FALSE(YearWindow()->IsHidden());
  EXPECT_TRUE(YearWindow()->IsActive());
}

} // namespace

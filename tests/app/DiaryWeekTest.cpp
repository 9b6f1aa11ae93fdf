// The diary through a person's keys and clicks: the first start, writing in the week,
// stepping through weeks and years, saving on Quit, reverting, year mode, and a save
// that fails.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include <AppDefs.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <ScrollBar.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "calendar/TodayClock.h"
#include "calendar/YYMMDD.h"
#include "storage/YearStorage.h"
#include "text/PnTextView.h"
#include "window/PnTitleView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "yearwindow/PnFileWindow.h"

namespace {

namespace fs = std::filesystem;

// Runs a whole diary through simulated keys, clicks and menu choices, and judges it by pane text,
// the year text, window titles, the current date and the files left on disk. What is typed in a
// day pane moves into the year text when the week steps away, and from there into the year's file
// on a save. Answers to alerts are queued before the action that raises them. Tests that check
// what was kept call Stop and then Start, so the second run has to read it back from disk.
bool SameColor(rgb_color a, rgb_color b)
{
  // Alpha is left out, so colours that differ only there count as equal.
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(DiaryTest, FirstStartCreatesTheSettingsAndShowsTodaysWeekWithTheFocusInToday)
{
  Start();
  const fs::path settings = fHome / ".config" / "Pn-Settings";
  ASSERT_TRUE(fs::exists(settings));
  // The exact size is pinned, so a settings file that grows or shrinks fails here.
  EXPECT_EQ(fs::file_size(settings), 144u);

  EXPECT_EQ(PnTitleView::MonthText(), "Dec");
  EXPECT_EQ(PnTitleView::YearText(), "2026");
  EXPECT_STREQ(DayLabel[0], "20");
  EXPECT_STREQ(DayLabel[6], "26");
  EXPECT_STREQ(YearWindow()->Title(), "2026.pn");
  EXPECT_FALSE(YearWindow()->IsHidden());
  EXPECT_FALSE(Week()->IsHidden());
  // The skeleton's days are empty lines; nothing is unsaved.
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(TextOf(Pane(i)), "\n") << i;
    EXPECT_TRUE(Pane(i)->IsEditable()) << i;
  }
  EXPECT_FALSE(YearText()->IsEditable());
  // Panes count from Sunday, so with the 20th in pane 0 the focus in pane 4 means today is
  // Thursday the 24th. Other tests build on that date.
  EXPECT_EQ(Week()->CurrentFocus(), Pane(4));
  // The year file is written only when there is something to keep.
  EXPECT_FALSE(fs::exists(DataFolder() / "2026.pn"));
}

// Goes round the full path: stepping away writes Monday's pane into the year text, and stepping
// back fills the pane from it again.
TEST_F(DiaryTest, TextTypedOnMondayComesBackAfterTheNextWeekAndThePreviousWeek)
{
  Start();
  ClickPane(1);
  EXPECT_EQ(Week()->CurrentFocus(), Pane(1));
  Type("Snow all day.");
  ClickButton("nextWeekButton");
  EXPECT_STREQ(DayLabel[1], "28");
  EXPECT_EQ(TextOf(Pane(1)), "\n");
  ClickButton("prevWeekButton");
  EXPECT_STREQ(DayLabel[1], "21");
  EXPECT_NE(TextOf(Pane(1)).find("Snow all day."), std::string::npos);
  // Header and text are searched for as one string, which proves the text landed directly under
  // its own day and not merely somewhere in the year.
  EXPECT_NE(TextOf(YearText()).find("**Dec 21 Mon**\nSnow all day."), std::string::npos);
  EXPECT_TRUE(TestAlerts::Records().empty());
  // The buttons leave the keyboard where it was: typing goes on in Monday.
  EXPECT_EQ(Week()->CurrentFocus(), Pane(1));
}

// Shows the pane at its start: its first line whole, the caret in view, and the
// scroll bar where the text is.
void ExpectShownFromItsStart(PnTextView* pane, const char* when)
{
  SCOPED_TRACE(when);
  const BRect bounds = pane->Bounds();
  EXPECT_EQ(bounds.top, 0);
  // Starts at -1, a value no selection has, so a call that filled in nothing could not pass for a
  // caret at 0.
  int32 start = -1;
  int32 end = -1;
  pane->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  float height = 0;
  const BPoint caret = pane->PointAt(0, &height);
  EXPECT_GE(caret.y, bounds.top);
  // A BRect's bottom is its last row of pixels, hence the 1: with a bottom of 99 the pane is 100
  // high, and a line may end at 100.
  EXPECT_LE(caret.y + height, bounds.bottom + 1);
  BScrollBar* bar = pane->ScrollBar(B_VERTICAL);
  // A failed ASSERT leaves only this helper; the calling test carries on with its next step.
  ASSERT_NE(bar, nullptr);
  // The bar and the view keep their positions separately, so both are checked: text at the top
  // with a bar further down would still be wrong.
  EXPECT_EQ(bar->Value(), bounds.top);
  float low = 0;
  float high = 0;
  bar->GetRange(&low, &high);
  EXPECT_GT(high, 0); // the text is longer than the pane
}

// Both weeks get the same thirty lines, so every checked step replaces one overlong text with
// another, and a scroll position left from the earlier week would show.
TEST_F(DiaryTest, ADayLongerThanItsPaneOpensAtItsStartAfterEveryStep)
{
  Start();
  std::string lines;
  for (int i = 1; i <= 30; i++)
    lines += "Line " + std::to_string(i) + "\n";
  ClickPane(1);
  Type(lines);
  ClickButton("nextWeekButton");
  ClickPane(1);
  Type(lines);
  ClickButton("prevWeekButton");
  ExpectShownFromItsStart(Pane(1), "back to the first week");
  ClickButton("nextWeekButton");
  ExpectShownFromItsStart(Pane(1), "on to the second week");
  ClickButton("prevWeekButton");
  ExpectShownFromItsStart(Pane(1), "back again");
  // Typing goes in where it is seen.
  Type("Top. ");
  // A backward search from position 0 can match only there, so a result of 0 means "starts with".
  // No click precedes the typing, so it goes in where loading the week left the caret.
  EXPECT_EQ(TextOf(Pane(1)).rfind("Top. Line 1\n", 0), 0u);
  EXPECT_EQ(Pane(1)->Bounds().top, 0);
}

TEST_F(DiaryTest, AClickAnywhereInAnEmptyDayPutsTheCaretOnItsFirstLine)
{
  Start();
  PnTextView* pane = Pane(2);
  ASSERT_EQ(TextOf(pane), "\n");
  const BRect bounds = pane->Bounds();
  // Four pixels above the pane's bottom edge, far below its single empty line.
  const BPoint low(bounds.left + 40, bounds.bottom - 4);
  // The click is given in the week window's coordinates, so the point goes from pane to screen to
  // window.
  TestInput::Click(Week(), Week()->ConvertFromScreen(pane->ConvertToScreen(low)));
  int32 start = -1;
  int32 end = -1;
  pane->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  Type("First line.");
  // A caret placed after the line feed would give a text that begins with an empty line instead.
  EXPECT_EQ(TextOf(pane), "First line.\n");
}

TEST_F(DiaryTest, RedoUnderControlShiftZIsTheOneStepUndoToggledBack)
{
  Start();
  ClickPane(2);
  Type("Kept after all.");
  PressCommand('z');
  // One undo takes back the whole typed run, not just its last letter.
  EXPECT_EQ(TextOf(Pane(2)), "\n");
  TestInput::PressKey(Week(), 'z', B_COMMAND_KEY | B_SHIFT_KEY);
  EXPECT_EQ(TextOf(Pane(2)), "Kept after all.\n");
}

TEST_F(DiaryTest, SteppingBackAcrossNewYearAsksToSaveAndShowsThePreviousYearsLastWeek)
{
  // Has to come before Start, which opens the week of whatever day the clock gives. 5 January 2027
  // is a Tuesday, hence pane 2 below.
  FixTodayClock(2027, 1, 5);
  Start();
  EXPECT_STREQ(YearWindow()->Title(), "2027.pn");
  ClickPane(2);
  Type("First week back at work.");
  TestAlerts::AnswerNextWith({"Yes"});
  ClickButton("prevWeekButton");
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, "Save changes to the diary file?");
  // The header pads a one-digit day with a second space; a search with one space would miss it.
  EXPECT_NE(YearFile("2027.pn").find("**Jan  5 Tue**\nFirst week back at work."),
            std::string::npos);
  // The week of 27 December 2026 to 2 January 2027, from the 2026 file.
  EXPECT_STREQ(YearWindow()->Title(), "2026.pn");
  EXPECT_EQ(PnTitleView::MonthText(), "Dec/Jan");
  EXPECT_EQ(PnTitleView::YearText(), "2026/2027");
  // The date moves back seven days, from 5 January to 29 December. That date's year picks the
  // file, although the week shown also holds two days of 2027.
  EXPECT_EQ(year, 2026);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 29);
}

TEST_F(DiaryTest, QuitWithYesWritesTheYearAndTheNextStartShowsTheTextWithItsSizeAndColour)
{
  Start();
  ClickPane(3);
  Type("Bought a tree.");
  // The size and colour apply to the selection, so the text is selected before the two menu
  // choices.
  PressCommand('a');
  ChooseMenu(Week(), {"Font", "Size", "24"});
  ChooseMenu(Week(), {"Font", "Color", "Blue"});
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_EQ(app->CountWindows(), 0);
  const std::string saved = YearFile("2026.pn");
  EXPECT_NE(saved.find("**Dec 23 Wed**\nBought a tree."), std::string::npos);
  Stop();

  // Alerts stay recorded across Stop, so the log is emptied here to let the last check count the
  // second run alone.
  TestAlerts::Clear();
  Start();
  const std::string text = TextOf(Pane(3));
  const size_t at = text.find("Bought a tree.");
  ASSERT_NE(at, std::string::npos);
  BFont font;
  rgb_color color;
  // Two characters into the text, well inside the styled run rather than on its edge.
  Pane(3)->GetFontAndColor(static_cast<int32>(at + 2), &font, &color);
  EXPECT_EQ(font.Size(), 24);
  EXPECT_TRUE(SameColor(color, rgb_color{0, 0, 255, 0}));
  EXPECT_TRUE(TestAlerts::Records().empty());
}

TEST_F(DiaryTest, QuitWithNoAndTheCloseBoxAskOnceAndKeepTheFileAsItWas)
{
  Start();
  ClickPane(0);
  Type("Not for keeping.");
  // Answers by the button's index instead of its label; button 0 is the one that leaves the file
  // unwritten.
  TestAlerts::AnswerNext({0});
  TestInput::CloseBox(Week());
  TestApp::PumpUntilIdle();
  EXPECT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_FALSE(fs::exists(DataFolder() / "2026.pn"));
}

// The year step and back puts "Kept." on disk and returns to the same Friday. The second typing
// goes into that same day, so the revert has to separate saved from unsaved text within one pane.
TEST_F(DiaryTest, RevertToSavedDropsWhatWasTypedSinceTheLastSave)
{
  Start();
  ClickPane(5);
  Type("Kept.");
  TestAlerts::AnswerNextWith({"Yes"});
  ClickButton("nextYearButton"); // saves 2026
  ClickButton("prevYearButton");
  ClickPane(5);
  Type(" Dropped.");
  TestAlerts::AnswerNextWith({"Revert"}); // it asks first
  ChooseMenu(Week(), {"File", "Revert to Saved"});
  const std::string text = TextOf(Pane(5));
  EXPECT_NE(text.find("Kept."), std::string::npos);
  EXPECT_EQ(text.find("Dropped."), std::string::npos);
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

// Only one side can be edited at a time. Control+M in the year window hands editing to the year
// text, and the same key in the week window takes it back, so the two "Make Editable" marks change
// places.
TEST_F(DiaryTest, YearModeMakesThePanesReadOnlyAndTheYearTextEditableAndBack)
{
  Start();
  ClickPane(1);
  Type("Before year mode.");
  PressCommand('m', YearWindow());
  EXPECT_TRUE(YearWindow()->editable);
  EXPECT_TRUE(YearText()->IsEditable());
  // The panes' text must reach the year text before it becomes editable, or Monday's entry would
  // be missing from what is edited.
  EXPECT_NE(TextOf(YearText()).find("Before year mode."), std::string::npos);
  BMenu* weekEdit = Week()->editMenu;
  EXPECT_FALSE(weekEdit->FindItem("Make Editable")->IsMarked());
  EXPECT_FALSE(weekEdit->FindItem("Cut")->IsEnabled());
  EXPECT_TRUE(YearWindow()->editMenu->FindItem("Make Editable")->IsMarked());
  EXPECT_TRUE(YearWindow()->editMenu->FindItem("Undo")->IsEnabled());
  for (int i = 0; i < 7; i++)
    EXPECT_FALSE(Pane(i)->IsEditable()) << i;

  // The panes take no typing; the year text does.
  const std::string monday = TextOf(Pane(1));
  ClickPane(1);
  Type("ignored");
  EXPECT_EQ(TextOf(Pane(1)), monday);
  YearText()->Select(0, 0);
  TestInput::Type(YearWindow(), "Year notes\n");
  EXPECT_EQ(TextOf(YearText()).rfind("Year notes\n", 0), 0u);
  // A second "Make Editable" changes nothing.
  PressCommand('m', YearWindow());
  EXPECT_TRUE(YearWindow()->editable);

  PressCommand('m');
  EXPECT_FALSE(YearWindow()->editable);
  EXPECT_FALSE(YearText()->IsEditable());
  EXPECT_TRUE(Pane(1)->IsEditable());
  // The panes are filled from the year text again on the way back, so Monday has survived the
  // round trip.
  EXPECT_NE(TextOf(Pane(1)).find("Before year mode."), std::string::npos);
  EXPECT_TRUE(weekEdit->FindItem("Make Editable")->IsMarked());
  EXPECT_FALSE(YearWindow()->editMenu->FindItem("Paste")->IsEnabled());

  // Edits of the year text count as changes: Quit asks and keeps them.
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  // The notes stand before the first day's header and belong to no day, yet the save keeps them at
  // the front.
  EXPECT_EQ(YearFile("2026.pn").rfind("Year notes\n", 0), 0u);
}

TEST_F(DiaryTest, AnEditUndoneBackToTheLoadedTextLeavesNothingToSave)
{
  // Each flow is one way to edit, with asks telling whether Quit should then find something to
  // save.
  struct Flow {
    const char* what;
    std::function<void()> edit;
    bool asks;
  };
  const Flow flows[] = {
      {"a day pane: type, Control+Z",
       [this] { ClickPane(3), Type("Not kept."), PressCommand('z'); }, false},
      {"a day pane: a letter typed and rubbed out", [this] { ClickPane(3), Type("x\b"); }, false},
      {"the year file window: Control+M, type, Control+Z",
       [this] {
         PressCommand('m', YearWindow());
         YearText()->Select(0, 0);
         TestInput::Type(YearWindow(), "Not kept.");
         PressCommand('z', YearWindow());
       },
       false},
      {"a single-day window: type, Control+Z",
       [this] {
         ClickPane(3), PressCommand('e');
         // The window is looked up only when this line runs, since Control+E has just opened it.
         TestInput::Type(Week()->dayWindows[3], "Not kept.");
         PressCommand('z', Week()->dayWindows[3]);
       },
       false},
      // The second Control+Z redoes the typing.
      {"a day pane: type, Control+Z twice",
       [this] { ClickPane(3), Type("Kept."), PressCommand('z'), PressCommand('z'); }, true},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.what);
    Start();
    flow.edit();
    // Answering "No" keeps the year file from being written, so the file checks below hold for
    // flows that ask as well as for those that don't.
    if (flow.asks)
      TestAlerts::AnswerNextWith({"No"});
    PressCommand('q');
    TestApp::PumpUntilIdle();
    EXPECT_EQ(TestAlerts::Records().size(), flow.asks ? 1u : 0u);
    EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_FALSE(fs::exists(DataFolder() / "2026.pn"));
    EXPECT_FALSE(fs::exists(DataFolder() / "Pn-Recovery"));
    Stop();
    // Without this, a flow that follows one that asks would count the earlier alert as its own.
    TestAlerts::Clear();
  }
}

TEST_F(DiaryTest, ASaveThatFailsKeepsTheWindowOpenWithItsText)
{
  Start();
  ClickPane(2);
  Type("Must not be lost.");
  // The diary's folder is gone: the save cannot write.
  fs::remove_all(DataFolder());
  // Two answers in order: the first agrees to save, the second dismisses the message that the save
  // failed.
  TestAlerts::AnswerNextWith({"Yes", "OK"});
  PressCommand('q');
  ASSERT_EQ(TestAlerts::Records().size(), 2u);
  EXPECT_NE(TestAlerts::Records()[1].text.find("2026.pn"), std::string::npos);
  // A window that is still there shows the quit was called off; closing it would have taken the
  // unsaved text along.
  ASSERT_NE(mainWindow, nullptr);
  EXPECT_FALSE(Week()->IsHidden());
  EXPECT_NE(TextOf(Pane(2)).find("Must not be lost."), std::string::npos);
  // Stepping out of the year is refused the same way.
  TestAlerts::AnswerNextWith({"Yes", "OK"});
  ClickButton("nextYearButton");
  // Changing the year needs the same save, so when that fails the date and the loaded file both
  // stay as they were.
  EXPECT_EQ(year, 2026);
  EXPECT_STREQ(YearWindow()->Title(), "2026.pn");

  // With the folder back, the next Quit saves everything.
  fs::create_directories(DataFolder());
  TestAlerts::Clear();
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_NE(YearFile("2026.pn").find("Must not be lost."), std::string::npos);
}

TEST_F(DiaryTest, TheExtraShortcutsStepWeeksAndMonthsAndReturnToToday)
{
  Start();
  struct Case {
    uint32 key;
    int32 year, month, day;
  };
  // The cases are one chain, each starting from the date the last one left: 24 December goes to
  // the 31st, back to the 24th, on to 24 January, then down to December and November. Space brings
  // back today, and 'l' is pressed when today is already shown. Reordering them changes the
  // expected dates.
  const Case cases[] = {
      {B_RIGHT_ARROW, 2026, 12, 31}, {B_LEFT_ARROW, 2026, 12, 24}, {B_UP_ARROW, 2027, 1, 24},
      {B_DOWN_ARROW, 2026, 12, 24},  {B_DOWN_ARROW, 2026, 11, 24}, {B_SPACE, 2026, 12, 24},
      {'l', 2026, 12, 24},
  };
  for (const Case& c : cases) {
    PressCommand(c.key);
    EXPECT_EQ(year, c.year) << c.key;
    EXPECT_EQ(month, c.month) << c.key;
    EXPECT_EQ(day, c.day) << c.key;
  }
  EXPECT_STREQ(YearWindow()->Title(), "2026.pn");
  // The chain crosses into 2027 and back, but with nothing typed no save question may appear.
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

TEST_F(DiaryTest, TheTitleBarButtonsStepMonthsAndYears)
{
  Start();
  struct Case {
    const char* button;
    int32 year, month, day;
    const char* monthText;
  };
  // Also a chain, from 24 December 2026. Each week reached lies inside one month, so the title
  // shows a single name and not a pair such as "Dec/Jan".
  const Case cases[] = {
      {"nextMonthButton", 2027, 1, 24, "Jan"},
      {"prevMonthButton", 2026, 12, 24, "Dec"},
      {"prevYearButton", 2025, 12, 24, "Dec"},
      {"nextYearButton", 2026, 12, 24, "Dec"},
  };
  for (const Case& c : cases) {
    ClickButton(c.button);
    EXPECT_EQ(year, c.year) << c.button;
    EXPECT_EQ(month, c.month) << c.button;
    EXPECT_EQ(day, c.day) << c.button;
    EXPECT_EQ(PnTitleView::MonthText(), c.monthText) << c.button;
  }
  // Nothing was typed: no year asked to be saved.
  EXPECT_TRUE(TestAlerts::Records().empty());
}

TEST_F(DiaryTest, AMonthStepFromTheThirtyFirstLandsOnTheLastDayOfTheShorterMonth)
{
  Start();
  PressCommand(B_RIGHT_ARROW); // Thursday 31 December
  ASSERT_EQ(day, 31);
  ClickButton("prevMonthButton");
  EXPECT_EQ(month, 11);
  EXPECT_EQ(day, 30); // not "November 31", which is 1 December
  ClickButton("nextMonthButton");
  EXPECT_EQ(month, 12);
  // The day was cut to 30 in November and stays 30: the step starts from the current date and does
  // not remember the 31st.
  EXPECT_EQ(day, 30);
}

} // namespace

namespace {

TEST_F(DiaryTest, TheEditMenuCutsCopiesPastesAndUndoesInTheFocusedPane)
{
  Start();
  ClickPane(1);
  Type("moved");
  PressCommand('a');
  ChooseMenu(Week(), {"Edit", "Cut"});
  // Select All takes in the pane's closing line feed too, so the cut leaves nothing at all, unlike
  // an untouched day's "\n".
  EXPECT_EQ(TextOf(Pane(1)), "");
  ClickPane(2);
  ChooseMenu(Week(), {"Edit", "Paste"});
  // Only the beginning is compared, because the cut line feed is pasted along with the word.
  EXPECT_EQ(TextOf(Pane(2)).rfind("moved", 0), 0u);
  ChooseMenu(Week(), {"Edit", "Undo"}); // takes the paste back
  EXPECT_EQ(TextOf(Pane(2)), "\n");
  PressCommand('z'); // and again redoes it
  EXPECT_EQ(TextOf(Pane(2)).rfind("moved", 0), 0u);
  ChooseMenu(Week(), {"Edit", "Select All"});
  int32 start = -1, end = -1;
  Pane(2)->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, Pane(2)->TextLength());
  ChooseMenu(Week(), {"Edit", "Copy"});
  ClickPane(3);
  // Copied by menu and pasted by key, so both routes must share one clipboard.
  PressCommand('v');
  EXPECT_EQ(TextOf(Pane(3)).rfind("moved", 0), 0u);
}

TEST_F(DiaryTest, TheYearFileWindowStylesItsSelectionInYearMode)
{
  Start();
  PnFileWindow* window = YearWindow();
  // Styling needs year mode; in week mode the year text is read-only and keeps its styles.
  PressCommand('m', window);
  ASSERT_TRUE(window->editable);
  YearText()->Select(0, 14); // "**Jan  1 Fri**"
  ChooseMenu(window, {"Font", "Color", "Blue"});
  ChooseMenu(window, {"Font", "Size", "36"});
  BFont font;
  rgb_color color;
  YearText()->GetFontAndColor(3, &font, &color);
  EXPECT_TRUE(SameColor(color, rgb_color{0, 0, 255, 0}));
  EXPECT_EQ(font.Size(), 36);
  // Offset 20 lies past the selection's end at 14, so black here shows the colour stopped where
  // the selection did.
  YearText()->GetFontAndColor(20, &font, &color);
  EXPECT_TRUE(SameColor(color, rgb_color{0, 0, 0, 0}));
  ChooseMenu(window, {"Font", "Tab Width", "35"});
  EXPECT_EQ(YearText()->TabWidth(), 35);
  PressCommand('d', window);
  EXPECT_FALSE(YearText()->DoesWordWrap());
  // With wrapping off the text gets a fixed width of 1500; turning it on again ties the right edge
  // to the view, as checked next.
  EXPECT_EQ(YearText()->TextRect().right, 1500);
  PressCommand('d', window);
  EXPECT_EQ(YearText()->TextRect().right, YearText()->Bounds().right);
  // The restyled header is saved with its runs.
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  Stop();
  Start();
  YearText()->GetFontAndColor(3, &font, &color);
  EXPECT_EQ(font.Size(), 36);
}

} // namespace

namespace {

TEST_F(DiaryTest, RestylingSavedTextAloneIsAChangeThatQuitKeeps)
{
  Start();
  ClickPane(4);
  Type("Carols.");
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  Stop();

  Start();
  ClickPane(4);
  PressCommand('a');
  ChooseMenu(Week(), {"Font", "Color", "Red"});
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  // One alert from each run, as Stop does not clear the log. If a colour alone did not count as a
  // change, the second Quit would not ask and the count would stay at 1.
  EXPECT_EQ(TestAlerts::Records().size(), 2u);
  Stop();

  Start();
  BFont font;
  rgb_color color;
  Pane(4)->GetFontAndColor(2, &font, &color);
  EXPECT_TRUE(SameColor(color, rgb_color{255, 0, 0, 0}));
}

// Selecting still works in a read-only text, but the colour choice must neither show nor set the
// modified flag, or there would seem to be a change to save.
TEST_F(DiaryTest, AReadOnlyTextKeepsItsStyles)
{
  Start();
  // Week mode: the year text is read-only.
  YearText()->Select(0, 14);
  ChooseMenu(YearWindow(), {"Font", "Color", "Blue"});
  BFont font;
  rgb_color color;
  YearText()->GetFontAndColor(3, &font, &color);
  EXPECT_TRUE(SameColor(color, rgb_color{0, 0, 0, 0}));
  EXPECT_FALSE(YearText()->modified);
}

} // namespace

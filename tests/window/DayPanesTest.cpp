/*
 * Follows a week's text from a year file into the year view, on into seven day panes and back
 * again, using real windows and simulated input. The fixture writes a small 2024 file and loads
 * the week of Sunday 10 March, so pane 0 is Sunday and pane 3 Wednesday. Tests edit panes under
 * the week window's lock or through input, then put the week back and compare the year text. The
 * last two cover the hand-over of a day to a separate view and its return, including what happens
 * when a window's lock cannot be had.
 */
#include "window/DayPanes.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <TestApp.h>
#include <TestInput.h>
#include <Window.h>

#include <gtest/gtest.h>

#include "calendar/YYMMDD.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/FakeStorageHost.h"
#include "tests/support/LockHolder.h"
#include "text/PnTextView.h"
#include "window/YearViews.h"

namespace {

namespace fs = std::filesystem;

// The week window's panes and the year text, each in a window of its own as in the
// program, so that keys, drops and locks take their real paths.
class WeekWindows : public FakeStorageHost {
public:
  WeekWindows()
  {
    // Windows are not deleted directly: each goes when its Quit is called, and takes its child
    // views along. The pane pointers are therefore valid only as long as their window.
    week = new BWindow(BRect(50, 50, 549, 749), "week", B_TITLED_WINDOW, 0);
    yearWindow = new BWindow(BRect(600, 50, 999, 749), "year", B_TITLED_WINDOW, 0);
    const char* names[7] = {"textsun", "textmon", "texttue", "textwed",
                            "textthu", "textfri", "textsat"};
    for (int i = 0; i < 7; i++) {
      // Strips 100 units high, stacked by day; InPane relies on this layout to aim clicks and
      // drops.
      const BRect frame(0, 100 * i, 499, 100 * i + 99);
      panes[i] =
          new PnTextView(frame, names[i], BRect(2, 2, 495, 95), B_FOLLOW_ALL_SIDES, B_WILL_DRAW, i);
      panes[i]->SetStylable(true);
      week->AddChild(panes[i]);
    }
    fileText = new PnTextView(BRect(0, 0, 399, 699), "textFile", BRect(2, 2, 395, 695),
                              B_FOLLOW_ALL_SIDES, B_WILL_DRAW, 0);
    yearWindow->AddChild(fileText);
    week->Show();
    yearWindow->Show();
    TestApp::PumpUntilIdle();
  }
  ~WeekWindows() override
  {
    // Quit must be called with the window locked, and it deletes the window, so there is no Unlock
    // to match.
    for (BWindow* window : {week, yearWindow}) {
      window->Lock();
      window->Quit();
    }
    TestApp::PumpUntilIdle();
  }

  // The views reach the year window's lock through the host, so the tests themselves lock just the
  // week window around loading and putting back.
  bool LockYearWindow() override { return yearWindow->Lock(); }
  void UnlockYearWindow() override { yearWindow->Unlock(); }

  // The middle of pane i, in the week window.
  BPoint InPane(int i) const { return BPoint(200, 100 * i + 50); }

  BWindow* week;
  BWindow* yearWindow;
  PnTextView* panes[7];
  PnTextView* fileText;
};

// Goes by the view's length rather than a terminator, so the comparison covers the whole text.
std::string TextOf(const PnTextView* view)
{
  return std::string(view->Text(), static_cast<size_t>(view->TextLength()));
}

class DayPanesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(fFolder.Path().empty());
    dateJp = false;
    // Days without text still hold one line feed, which is why Tuesday's pane reads "\n". The
    // header of 17 March gives Saturday a following header like the other days. The stream closes
    // at the end of this statement, before the file is loaded.
    std::ofstream(fDir / "2024.pn") << "**Mar 10 Sun**\nsunday\n**Mar 11 Mon**\nmonday\n"
                                       "**Mar 12 Tue**\n\n**Mar 13 Wed**\nwednesday\n"
                                       "**Mar 14 Thu**\n\n**Mar 15 Fri**\n\n**Mar 16 Sat**\n\n"
                                       "**Mar 17 Sun**\n\n";
    // The order counts: folder and year name the file, GetFile fills the year view from it,
    // getLabels picks the week of 13 March, and GetWeek then deals that week out to the panes.
    views.storage.SetDataFolder(fDir.c_str());
    views.storage.SetYear(2024, dateJp);
    fWindows.week->Lock();
    views.GetFile(fWindows.fileText, fWindows);
    getLabels(2024, 3, 13);
    views.GetWeek(fWindows.fileText, fWindows.panes, fWindows);
    fWindows.week->Unlock();
  }

  void PutWeek()
  {
    fWindows.week->Lock();
    views.PutWeek(fWindows.fileText, fWindows.panes, fWindows);
    fWindows.week->Unlock();
  }

  // The folder is declared first and so destroyed last, after the windows and the views that use
  // it.
  TempFolder fFolder;
  const fs::path fDir = fFolder.Path();
  WeekWindows fWindows;
  YearViews views{*be_plain_font};
};

TEST_F(DayPanesTest, TypingInAPaneReachesTheYearText)
{
  TestInput::Click(fWindows.week, fWindows.InPane(3));
  // Moves the caret to the end of the pane, since the click may have put it anywhere in the text.
  TestInput::PressKey(fWindows.week, B_DOWN_ARROW, B_COMMAND_KEY);
  TestInput::Type(fWindows.week, "and more\n");
  EXPECT_TRUE(fWindows.panes[3]->modified);
  PutWeek();
  // The new line must stand between Wednesday's text and Thursday's header, not merely somewhere
  // in the year.
  EXPECT_NE(TextOf(fWindows.fileText).find("wednesday\nand more\n**Mar 14 Thu**"),
            std::string::npos)
      << TextOf(fWindows.fileText);
  EXPECT_TRUE(views.storage.yearModified);
}

TEST_F(DayPanesTest, UndoRightAfterSteppingBeepsInsteadOfEmptyingTheDay)
{
  TestApp::ResetBeeps();
  fWindows.week->Lock();
  // Filling the pane is itself an edit; had it stayed in the undo record, this would remove
  // "monday" from the day.
  fWindows.panes[1]->Undo();
  fWindows.week->Unlock();
  EXPECT_EQ(TestApp::BeepCount(), 1);
  EXPECT_EQ(TextOf(fWindows.panes[1]), "monday\n");
  EXPECT_FALSE(fWindows.panes[1]->modified);

  // Typing after the load is undone alone.
  TestInput::Click(fWindows.week, fWindows.InPane(1));
  TestInput::PressKey(fWindows.week, B_DOWN_ARROW, B_COMMAND_KEY);
  TestInput::Type(fWindows.week, "xyz");
  fWindows.week->Lock();
  fWindows.panes[1]->Undo();
  fWindows.week->Unlock();
  EXPECT_EQ(TextOf(fWindows.panes[1]), "monday\n");
}

TEST_F(DayPanesTest, AReadOnlyPaneTakesNoTypingAndNoDrop)
{
  const fs::path dropped = fDir / "note.txt";
  std::ofstream(dropped) << "dropped text\n";
  fWindows.week->Lock();
  fWindows.panes[2]->MakeEditable(false);
  fWindows.panes[2]->SetViewColor(day_panes::kReadOnlyColor);
  fWindows.week->Unlock();
  TestInput::Click(fWindows.week, fWindows.InPane(2));
  TestInput::Type(fWindows.week, "typed");
  TestInput::DropFiles(fWindows.week, fWindows.InPane(2), {dropped.string()});
  EXPECT_EQ(TextOf(fWindows.panes[2]), "\n");
  EXPECT_FALSE(fWindows.panes[2]->modified);
  // Putting back a week in which no pane changed must leave the year text exactly as it was.
  const std::string before = TextOf(fWindows.fileText);
  PutWeek();
  EXPECT_EQ(TextOf(fWindows.fileText), before);
}

TEST_F(DayPanesTest, ASingleDayWindowsTextComesBackWhenItWasChanged)
{
  PnTextView* week = fWindows.panes[3];
  auto single = std::make_unique<PnTextView>(
      BRect(0, 0, 400, 300), "textwed", BRect(2, 2, 396, 296), B_FOLLOW_ALL_SIDES, B_WILL_DRAW, 3);
  single->SetStylable(true);
  fWindows.week->Lock();
  // While the day is out in the single view, its pane is read-only, so the same text is not edited
  // in two places.
  week->MakeEditable(false);
  day_panes::CopyToSingle(week, single.get());
  EXPECT_EQ(TextOf(single.get()), "wednesday\n");
  // The copy must not count as an edit, because the flag later decides whether the text has to
  // come back.
  EXPECT_FALSE(single->modified);

  // Unchanged: the pane is released and keeps its text.
  day_panes::TakeBack(single.get(), week);
  EXPECT_TRUE(week->IsEditable());
  EXPECT_EQ(TextOf(week), "wednesday\n");
  EXPECT_FALSE(week->modified);

  // Changed, and closed by the week window or on its own alike: the text returns.
  week->MakeEditable(false);
  day_panes::CopyToSingle(week, single.get());
  single->Insert(single->TextLength(), "more\n", 5);
  day_panes::TakeBack(single.get(), week);
  EXPECT_EQ(TextOf(week), "wednesday\nmore\n");
  EXPECT_TRUE(week->modified);
  EXPECT_TRUE(week->IsEditable());
  fWindows.week->Unlock();
}

// A hand-over never moves text into or out of a window it could not lock: the text
// stays where it is, the week pane stays read-only, and the caller hears why.
TEST_F(DayPanesTest, AHandOverWithoutTheOtherWindowsLockMovesNothing)
{
  BWindow* singleWindow = new BWindow(BRect(600, 50, 999, 449), "Wed", B_TITLED_WINDOW, 0);
  PnTextView* single = new PnTextView(BRect(0, 0, 399, 399), "textwed", BRect(2, 2, 395, 395),
                                      B_FOLLOW_ALL_SIDES, B_WILL_DRAW, 3);
  single->SetStylable(true);
  // From here the window owns the view, and the Quit at the end of the test deletes both.
  singleWindow->AddChild(single);
  singleWindow->Show();
  TestApp::PumpUntilIdle();
  PnTextView* week = fWindows.panes[3];
  // Hands the day over and then writes in the single view as a person would. It takes the two
  // locks one after the other, never both, and leaves neither held.
  auto expand = [&] {
    fWindows.week->Lock();
    week->MakeEditable(false);
    day_panes::CopyToSingle(week, single);
    fWindows.week->Unlock();
    singleWindow->Lock();
    single->Insert(single->TextLength(), "written alone\n", 14);
    singleWindow->Unlock();
  };
  // What a refused hand-over must leave behind: the new text in the single view, still marked as
  // changed, and the old text in a pane that is still read-only.
  auto unchanged = [&](const char* step) {
    EXPECT_EQ(TextOf(single), "wednesday\nwritten alone\n") << step;
    EXPECT_TRUE(single->modified) << step;
    EXPECT_EQ(TextOf(week), "wednesday\n") << step;
    EXPECT_FALSE(week->IsEditable()) << step;
    EXPECT_FALSE(week->modified) << step;
  };

  // The single-day window closes on its own while the week window is held.
  expand();
  singleWindow->Lock();
  {
    // A window's lock can be taken again by the thread that already has it, so a refusal needs
    // another holder. The inner scope releases it before the retry.
    LockHolder busy(fWindows.week);
    EXPECT_NE(day_panes::PutSingle(fWindows.week, week, single, 1000), B_OK);
  }
  unchanged("PutSingle refused");
  // The refused call lost nothing, so the same call succeeds once the week window is free.
  EXPECT_EQ(day_panes::PutSingle(fWindows.week, week, single, 1000), B_OK);
  singleWindow->Unlock();
  EXPECT_EQ(TextOf(week), "wednesday\nwritten alone\n");
  EXPECT_TRUE(week->modified);
  EXPECT_TRUE(week->IsEditable());

  // The week window closes it while the single-day window is held.
  fWindows.week->Lock();
  day_panes::ForgetEdits(week);
  week->SetText("wednesday\n", 10);
  // SetText marks the pane as changed; without clearing that again, the check after the refusal
  // would find the flag set.
  day_panes::ForgetEdits(week);
  fWindows.week->Unlock();
  expand();
  fWindows.week->Lock();
  {
    // The mirror case: this thread holds the week window, and the single-day window is the one
    // that cannot be locked.
    LockHolder busy(singleWindow);
    EXPECT_NE(day_panes::GetViewBack(singleWindow, single, week, 1000), B_OK);
  }
  unchanged("GetViewBack refused");
  EXPECT_EQ(day_panes::GetViewBack(singleWindow, single, week, 1000), B_OK);
  fWindows.week->Unlock();
  EXPECT_EQ(TextOf(week), "wednesday\nwritten alone\n");
  EXPECT_TRUE(week->modified);

  singleWindow->Lock();
  singleWindow->Quit();
  TestApp::PumpUntilIdle();
}

} // namespace

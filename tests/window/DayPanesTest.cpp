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
#include "tests/support/LockHolder.h"
#include "text/PnTextView.h"
#include "window/StorageHost.h"
#include "window/YearViews.h"

namespace {

namespace fs = std::filesystem;

// The week window's panes and the year text, each in a window of its own as in the
// program, so that keys, drops and locks take their real paths.
class WeekWindows : public StorageHost {
public:
  WeekWindows()
  {
    week = new BWindow(BRect(50, 50, 549, 749), "week", B_TITLED_WINDOW, 0);
    yearWindow = new BWindow(BRect(600, 50, 999, 749), "year", B_TITLED_WINDOW, 0);
    const char* names[7] = {"textsun", "textmon", "texttue", "textwed",
                            "textthu", "textfri", "textsat"};
    for (int i = 0; i < 7; i++) {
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
    for (BWindow* window : {week, yearWindow}) {
      window->Lock();
      window->Quit();
    }
    TestApp::PumpUntilIdle();
  }

  bool LockYearWindow() override { return yearWindow->Lock(); }
  void UnlockYearWindow() override { yearWindow->Unlock(); }
  void YearLoaded(const char*) override {}
  void WeekShown() override {}
  void WeekModeEntered() override {}

  // The middle of pane i, in the week window.
  BPoint InPane(int i) const { return BPoint(200, 100 * i + 50); }

  BWindow* week;
  BWindow* yearWindow;
  PnTextView* panes[7];
  PnTextView* fileText;
};

std::string textOf(const PnTextView* view)
{
  return std::string(view->Text(), static_cast<size_t>(view->TextLength()));
}

class DayPanesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(folder.Path().empty());
    dateJp = false;
    std::ofstream(dir / "2024.pn") << "**Mar 10 Sun**\nsunday\n**Mar 11 Mon**\nmonday\n"
                                      "**Mar 12 Tue**\n\n**Mar 13 Wed**\nwednesday\n"
                                      "**Mar 14 Thu**\n\n**Mar 15 Fri**\n\n**Mar 16 Sat**\n\n"
                                      "**Mar 17 Sun**\n\n";
    views.storage.SetDataFolder(dir.c_str());
    views.storage.SetYear(2024);
    windows.week->Lock();
    views.GetFile(windows.fileText, windows);
    getLabels(2024, 3, 13);
    views.GetWeek(windows.fileText, windows.panes, windows);
    windows.week->Unlock();
  }

  void putWeek()
  {
    windows.week->Lock();
    views.PutWeek(windows.fileText, windows.panes, windows);
    windows.week->Unlock();
  }

  TempFolder folder;
  const fs::path dir = folder.Path();
  WeekWindows windows;
  YearViews views{*be_plain_font};
};

TEST_F(DayPanesTest, TypingInAPaneReachesTheYearText)
{
  TestInput::Click(windows.week, windows.InPane(3));
  TestInput::PressKey(windows.week, B_DOWN_ARROW, B_COMMAND_KEY);
  TestInput::Type(windows.week, "and more\n");
  EXPECT_TRUE(windows.panes[3]->modified);
  putWeek();
  EXPECT_NE(textOf(windows.fileText).find("wednesday\nand more\n**Mar 14 Thu**"), std::string::npos)
      << textOf(windows.fileText);
  EXPECT_TRUE(views.storage.yearModified);
}

TEST_F(DayPanesTest, UndoRightAfterSteppingBeepsInsteadOfEmptyingTheDay)
{
  TestApp::ResetBeeps();
  windows.week->Lock();
  windows.panes[1]->Undo();
  windows.week->Unlock();
  EXPECT_EQ(TestApp::BeepCount(), 1);
  EXPECT_EQ(textOf(windows.panes[1]), "monday\n");
  EXPECT_FALSE(windows.panes[1]->modified);

  // Typing after the load is undone alone.
  TestInput::Click(windows.week, windows.InPane(1));
  TestInput::PressKey(windows.week, B_DOWN_ARROW, B_COMMAND_KEY);
  TestInput::Type(windows.week, "xyz");
  windows.week->Lock();
  windows.panes[1]->Undo();
  windows.week->Unlock();
  EXPECT_EQ(textOf(windows.panes[1]), "monday\n");
}

TEST_F(DayPanesTest, AReadOnlyPaneTakesNoTypingAndNoDrop)
{
  const fs::path dropped = dir / "note.txt";
  std::ofstream(dropped) << "dropped text\n";
  windows.week->Lock();
  windows.panes[2]->MakeEditable(false);
  windows.panes[2]->SetViewColor(day_panes::kReadOnlyColor);
  windows.week->Unlock();
  TestInput::Click(windows.week, windows.InPane(2));
  TestInput::Type(windows.week, "typed");
  TestInput::DropFiles(windows.week, windows.InPane(2), {dropped.string()});
  EXPECT_EQ(textOf(windows.panes[2]), "\n");
  EXPECT_FALSE(windows.panes[2]->modified);
  const std::string before = textOf(windows.fileText);
  putWeek();
  EXPECT_EQ(textOf(windows.fileText), before);
}

TEST_F(DayPanesTest, ASingleDayWindowsTextComesBackWhenItWasChanged)
{
  PnTextView* week = windows.panes[3];
  auto single = std::make_unique<PnTextView>(
      BRect(0, 0, 400, 300), "textwed", BRect(2, 2, 396, 296), B_FOLLOW_ALL_SIDES, B_WILL_DRAW, 3);
  single->SetStylable(true);
  windows.week->Lock();
  week->MakeEditable(false);
  day_panes::CopyToSingle(week, single.get());
  EXPECT_EQ(textOf(single.get()), "wednesday\n");
  EXPECT_FALSE(single->modified);

  // Unchanged: the pane is released and keeps its text.
  day_panes::TakeBack(single.get(), week);
  EXPECT_TRUE(week->IsEditable());
  EXPECT_EQ(textOf(week), "wednesday\n");
  EXPECT_FALSE(week->modified);

  // Changed, and closed by the week window or on its own alike: the text returns.
  week->MakeEditable(false);
  day_panes::CopyToSingle(week, single.get());
  single->Insert(single->TextLength(), "more\n", 5);
  day_panes::TakeBack(single.get(), week);
  EXPECT_EQ(textOf(week), "wednesday\nmore\n");
  EXPECT_TRUE(week->modified);
  EXPECT_TRUE(week->IsEditable());
  windows.week->Unlock();
}

// A hand-over never moves text into or out of a window it could not lock: the text
// stays where it is, the week pane stays read-only, and the caller hears why.
TEST_F(DayPanesTest, AHandOverWithoutTheOtherWindowsLockMovesNothing)
{
  BWindow* singleWindow = new BWindow(BRect(600, 50, 999, 449), "Wed", B_TITLED_WINDOW, 0);
  PnTextView* single = new PnTextView(BRect(0, 0, 399, 399), "textwed", BRect(2, 2, 395, 395),
                                      B_FOLLOW_ALL_SIDES, B_WILL_DRAW, 3);
  single->SetStylable(true);
  singleWindow->AddChild(single);
  singleWindow->Show();
  TestApp::PumpUntilIdle();
  PnTextView* week = windows.panes[3];
  auto expand = [&] {
    windows.week->Lock();
    week->MakeEditable(false);
    day_panes::CopyToSingle(week, single);
    windows.week->Unlock();
    singleWindow->Lock();
    single->Insert(single->TextLength(), "written alone\n", 14);
    singleWindow->Unlock();
  };
  auto unchanged = [&](const char* step) {
    EXPECT_EQ(textOf(single), "wednesday\nwritten alone\n") << step;
    EXPECT_TRUE(single->modified) << step;
    EXPECT_EQ(textOf(week), "wednesday\n") << step;
    EXPECT_FALSE(week->IsEditable()) << step;
    EXPECT_FALSE(week->modified) << step;
  };

  // The single-day window closes on its own while the week window is held.
  expand();
  singleWindow->Lock();
  {
    LockHolder busy(windows.week);
    EXPECT_NE(day_panes::PutSingle(windows.week, week, single, 1000), B_OK);
  }
  unchanged("PutSingle refused");
  EXPECT_EQ(day_panes::PutSingle(windows.week, week, single, 1000), B_OK);
  singleWindow->Unlock();
  EXPECT_EQ(textOf(week), "wednesday\nwritten alone\n");
  EXPECT_TRUE(week->modified);
  EXPECT_TRUE(week->IsEditable());

  // The week window closes it while the single-day window is held.
  windows.week->Lock();
  day_panes::ForgetEdits(week);
  week->SetText("wednesday\n", 10);
  day_panes::ForgetEdits(week);
  windows.week->Unlock();
  expand();
  windows.week->Lock();
  {
    LockHolder busy(singleWindow);
    EXPECT_NE(day_panes::GetViewBack(singleWindow, single, week, 1000), B_OK);
  }
  unchanged("GetViewBack refused");
  EXPECT_EQ(day_panes::GetViewBack(singleWindow, single, week, 1000), B_OK);
  windows.week->Unlock();
  EXPECT_EQ(textOf(week), "wednesday\nwritten alone\n");
  EXPECT_TRUE(week->modified);

  singleWindow->Lock();
  singleWindow->Quit();
  TestApp::PumpUntilIdle();
}

} // namespace

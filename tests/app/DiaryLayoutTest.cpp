// Where the week window goes and how it is laid out, on the screens of the examples:
// fifths of the screen for the calendars, sevenths of the height below the title bar
// for the panes, and the panes tiling that height through resizes and edge drags.
#include <cmath>
#include <string>
#include <vector>

#include <TestInput.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "calpanel/PnCalView.h"
#include "text/PnTextView.h"
#include "window/PnTitleView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "yearwindow/PnFileWindow.h"

namespace {

// Edges are compared within 0.01, because the frames come from float fifths and sevenths that need
// not be exact. EXPECT rather than ASSERT lets all four edges report under the caller's name for
// the rect.
void ExpectRect(BRect actual, BRect expected, const char* what)
{
  EXPECT_NEAR(actual.left, expected.left, 0.01) << what;
  EXPECT_NEAR(actual.top, expected.top, 0.01) << what;
  EXPECT_NEAR(actual.right, expected.right, 0.01) << what;
  EXPECT_NEAR(actual.bottom, expected.bottom, 0.01) << what;
}

// A screen and the placement expected on it: cw and ch are a fifth of the screen's width and
// height, so 1023 by 767 gives 204.6 and 153.4.
struct ScreenCase {
  BRect screen;
  BRect window;
  float cw, ch;
};

class LayoutTest : public DiaryTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LayoutTest, TheWeekWindowTakesItsPlaceAndItsViewsTileByFifthsAndSevenths)
{
  const ScreenCase& c = GetParam();
  Start(c.screen);
  ExpectRect(screenRect, c.screen, "screenRect");
  PnWindow* week = Week();
  ExpectRect(week->Frame(), c.window, "week window");
  const float w = c.window.Width();
  const float h = c.window.Height();
  EXPECT_NEAR((c.screen.right - c.screen.left) / 5, c.cw, 0.01);
  ExpectRect(week->titleView->Frame(), BRect(c.cw + 60, 20, w, 50), "title bar");
  for (int k = 0; k < 3; k++) {
    ExpectRect(week->calViews[k]->Frame(), BRect(0, 50 + k * c.ch, c.cw, 50 + (k + 1) * c.ch),
               "calendar");
  }
  // On the 1023 by 767 screen the window is 727 high, so a pane gets 677 / 7, about 96.7; on the
  // smaller screen it gets 389 / 7, about 55.6.
  const float ph = (h - 50) / 7;
  for (int i = 0; i < 7; i++) {
    ExpectRect(week->views[i]->Frame(), BRect(c.cw, 50 + i * ph, w, 50 + (i + 1) * ph), "pane");
    PnView* pane = week->views[i];
    // Going to the screen and back gives the text's place in pane coordinates, however many views
    // lie between the two.
    const BRect text =
        pane->ConvertFromScreen(pane->textView->ConvertToScreen(pane->textView->Bounds()));
    ExpectRect(text, BRect(62, 4, w - c.cw - 16, ph - 4), "text");
  }
  EXPECT_NEAR(week->views[6]->Frame().bottom, h, 0.01);
  // The year file window shares three edges with the week window; its left edge moves by cw + 60
  // to where the title bar begins, 314.6 on the larger screen.
  BRect yearFrame = c.window;
  yearFrame.left += c.cw + 60;
  ExpectRect(YearWindow()->Frame(), yearFrame, "year file window");
  EXPECT_EQ(YearWindow()->Flags() & B_NOT_CLOSABLE, static_cast<uint32>(B_NOT_CLOSABLE));
}

// A window is as high as the screen less 40 and 1.2 times as wide: 727 * 1.2 is 872.4, ending at
// 922.4. The 639-wide screen adds 50: 439 * 1.2 + 50 is 576.8, ending at 626.8.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{BRect(0, 0, 1023, 767),
                                                      BRect(50, 20, 922.4f, 747), 204.6f, 153.4f},
                                           ScreenCase{BRect(0, 0, 639, 479),
                                                      BRect(50, 20, 626.8f, 459), 127.8f, 95.8f}));

TEST(PlacementTest, OnlyScreensUpTo640WideMakeTheWindowWider)
{
  // The 440 is the screen's height less 40, the same for both screens, so the extra 50 depends on
  // the width alone.
  EXPECT_NEAR(PnApp::WeekWindowFrame(BRect(0, 0, 640, 480)).Width(), 440 * 1.2f + 50, 0.01);
  EXPECT_NEAR(PnApp::WeekWindowFrame(BRect(0, 0, 641, 480)).Width(), 440 * 1.2f, 0.01);
  ExpectRect(PnApp::PrefsWindowFrame(BRect(0, 0, 1023, 767)), BRect(336.5f, 248.5f, 686.5f, 468.5f),
             "preferences");
}

TEST_F(DiaryTest, ResizingKeepsThePanesTilingWithTheirSharesAndRestoreViewEvensThem)
{
  Start();
  PnWindow* week = Week();
  // Monday's lower edge dragged 30 pixels down: Tuesday gives the height.
  const BRect monday = week->views[1]->Frame();
  const BRect tuesday = week->views[2]->Frame();
  const BPoint from(monday.left + 20, monday.bottom - 5);
  TestInput::Drag(week, from, from + BPoint(0, 30));
  EXPECT_NEAR(week->views[1]->Frame().Height(), monday.Height() + 30, 0.5);
  EXPECT_NEAR(week->views[2]->Frame().top, tuesday.top + 30, 0.5);
  EXPECT_NEAR(week->views[2]->Frame().bottom, tuesday.bottom, 0.5);

  TestInput::Resize(week, 700, 577);
  const BRect bounds = week->Bounds();
  // Starts at the title bar's bottom edge and then carries each pane's bottom into the next round,
  // so a gap or an overlap between two panes fails.
  float top = 50;
  for (int i = 0; i < 7; i++) {
    EXPECT_NEAR(week->views[i]->Frame().top, top, 0.5) << i;
    EXPECT_NEAR(week->views[i]->Frame().right, bounds.right, 0.5) << i;
    top = week->views[i]->Frame().bottom;
    // Wrapping follows the view's width.
    PnTextView* text = week->views[i]->textView;
    EXPECT_NEAR(text->TextRect().right, text->Bounds().right, 0.5) << i;
  }
  EXPECT_NEAR(top, bounds.bottom, 0.5);
  // Monday gained 30 pixels before the resize and must still be clearly taller than Sunday; panes
  // shared out evenly would pass the tiling checks and fail here.
  EXPECT_GT(week->views[1]->Frame().Height(), week->views[0]->Frame().Height() + 10);

  PressCommand('y'); // RestoreView
  const float ph = (bounds.bottom - 50) / 7;
  for (int i = 0; i < 7; i++)
    EXPECT_NEAR(week->views[i]->Frame().Height(), ph, 0.5) << i;
}

TEST_F(DiaryTest, AnEdgeDragStopsBeforeAPaneIsLowerThanItsThreeLabelLines)
{
  Start();
  PnWindow* week = Week();
  const BRect monday = week->views[1]->Frame();
  const float wednesdayTop = week->views[3]->Frame().top;
  const BPoint from(monday.left + 20, monday.bottom - 5);
  TestInput::Drag(week, from, from + BPoint(0, 300), 10);
  PnView* tuesday = week->views[2];
  EXPECT_NEAR(tuesday->Frame().Height(), tuesday->MinimumHeight(), 0.5);
  EXPECT_GE(tuesday->MinimumHeight(), 3 * 18 + 6);
  // Wednesday's top holding still shows that the drag takes height from the neighbour alone and
  // does not push the panes further down.
  EXPECT_NEAR(week->views[3]->Frame().top, wednesdayTop, 0.01);
}

} // namespace

namespace {

TEST_F(DiaryTest, OnASmallScreenAPaneAlreadyLowerThanItsLabelsIsNeverMadeLower)
{
  Start(BRect(0, 0, 639, 479));
  PnWindow* week = Week();
  PnView* monday = week->views[1];
  // The test needs this start: panes are about 55.6 high on this screen, while three label lines
  // of 18 plus 6 ask for at least 60.
  ASSERT_LT(monday->Frame().Height(), monday->MinimumHeight());
  const BRect before[3] = {week->views[0]->Frame(), monday->Frame(), week->views[2]->Frame()};
  const BPoint lower(monday->Frame().left + 20, monday->Frame().bottom - 5);
  // Each of the four drags would lower one pane: at the lower edge up takes from Monday and down
  // from Tuesday, at the upper edge down takes from Monday and up from Sunday. No edge may move.
  TestInput::Drag(week, lower, lower + BPoint(0, -20));
  TestInput::Drag(week, lower, lower + BPoint(0, 20));
  const BPoint upper(monday->Frame().left + 20, monday->Frame().top + 5);
  TestInput::Drag(week, upper, upper + BPoint(0, 20));
  TestInput::Drag(week, upper, upper + BPoint(0, -20));
  for (int i = 0; i < 3; i++)
    ExpectRect(week->views[i]->Frame(), before[i], "pane");
}

} // namespace

namespace {

TEST_F(DiaryTest, ALongLineWrapsAtThePanesEdgeAgainAfterTheWindowWasMadeTinyAndRestored)
{
  Start();
  PnWindow* week = Week();
  const BRect built = week->Frame();
  ClickPane(0);
  Type("A long line that runs on across the whole width of the pane, so that it has to wrap "
       "somewhere near the pane's right edge and then goes on a little further still.");
  TestInput::Resize(week, 200, 150);
  TestInput::Resize(week, built.Width(), built.Height());
  PnTextView* text = Pane(0);
  const BRect bounds = text->Bounds();
  // A left of 0 means the view did not stay scrolled sideways from its tiny size, which would hide
  // the starts of well wrapped lines.
  EXPECT_EQ(bounds.left, 0);
  EXPECT_NEAR(text->TextRect().right, bounds.right, 0.5);
  // Every line ends inside the pane: the text is wrapped, and shown from its left.
  for (int32 offset = 0; offset < text->TextLength(); offset++)
    EXPECT_LE(text->PointAt(offset).x, bounds.right) << offset;
  EXPECT_GT(text->PointAt(text->TextLength() - 1).y, text->PointAt(0).y);
}

TEST_F(DiaryTest, TheYearTextWrapsAtItsViewsWidthAfterAResize)
{
  Start();
  PnFileWindow* window = YearWindow();
  TestInput::Resize(window, 400, 500);
  EXPECT_NEAR(YearText()->TextRect().right, YearText()->Bounds().right, 0.5);
  // Without this the wrap check would also pass for a view that had not followed the window down
  // to 400.
  EXPECT_LT(YearText()->Bounds().right, 400);
}

} // namespace

TEST_F(DiaryTest, TheTitleBarsRightHalfFollowsTheRightEdgeAndTheWindowKeepsEveryControlWhole)
{
  Start();
  PnWindow* week = Week();
  PnTitleView* title = week->titleView;
  const char* const leftHalf[] = {"prevWeekButton", "prevMonthButton", "nextMonthButton"};
  const char* const rightHalf[] = {"nextWeekButton", "prevYearButton", "nextYearButton"};
  const float builtRight = title->Bounds().right;
  // Holds the left half's frames at 0 to 2 and the right half's at 3 to 5, hence the built[3 + i]
  // further down.
  std::vector<BRect> built;
  for (const char* name : leftHalf)
    built.push_back(week->FindView(name)->Frame());
  for (const char* name : rightHalf)
    built.push_back(week->FindView(name)->Frame());

  const BRect frame = week->Frame();
  // The casts drop a fraction: a width of 872.4 would become 1172, a growth of 299.6, so the shift
  // is measured instead of taken as 300.
  TestInput::Resize(week, static_cast<int32>(frame.Width()) + 300,
                    static_cast<int32>(frame.Height()));
  const float shift = title->Bounds().right - builtRight;
  ASSERT_GT(shift, 290);
  EXPECT_NEAR(shift, week->Frame().Width() - frame.Width(), 0.01);
  for (int i = 0; i < 3; i++)
    ExpectRect(week->FindView(leftHalf[i])->Frame(), built[i], leftHalf[i]);
  for (int i = 0; i < 3; i++)
    ExpectRect(week->FindView(rightHalf[i])->Frame(), built[3 + i].OffsetByCopy(shift, 0),
               rightHalf[i]);

  // Made as small as a person can drag it: every control whole and apart from the others.
  TestInput::Resize(week, 200, 150);
  float minWidth, maxWidth, minHeight, maxHeight;
  week->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
  EXPECT_GE(week->Bounds().Width() + 0.5, minWidth);
  EXPECT_GE(week->Bounds().Height() + 0.5, minHeight);
  const BRect bounds = week->Bounds();
  for (const char* name : rightHalf)
    EXPECT_LE(week->FindView(name)->Frame().right, title->Bounds().right) << name;
  EXPECT_LT(week->FindView("nextMonthButton")->Frame().right,
            week->FindView("nextYearButton")->Frame().left);
  // The month text is taken to start 70 from the left and the year text to end 70 from the right;
  // comparing their inner ends tells whether they would overlap.
  const float monthEnd = 70 + title->StringWidth(PnTitleView::MonthText().c_str());
  const float yearStart =
      title->Bounds().Width() - 70 - title->StringWidth(PnTitleView::YearText().c_str());
  EXPECT_LT(monthEnd, yearStart);
  for (PnCalView* calendar : week->calViews)
    EXPECT_LE(calendar->Frame().bottom, bounds.bottom + 0.5);
}

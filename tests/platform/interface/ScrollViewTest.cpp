// Scroll views: the frame around a target, its bars, and scrolling the target by the
// arrows, clicks in the track, a drag of the thumb and the mouse wheel.
#include <gtest/gtest.h>

#include <cmath>

#include <QtEventInjector.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include "KitFixture.h"

namespace {

using kit_fixture::KitTest;

// Builds a window with a scrolled target and gives the tests its parts. Build must run before
// InWindow or Top, which need the window and the target.
class ScrollViewTest : public KitTest {
protected:
  // A 200 x 100 target with 400 pixels more to scroll vertically.
  void Build(bool horizontal, bool vertical, border_style border = B_FANCY_BORDER)
  {
    MakeWindow(BRect(100, 100, 499, 399));
    // Edges count as part of a rectangle, so this 200 by 100 pixel view has a Width of 199 and a
    // Height of 99.
    target = new BView(BRect(10, 10, 209, 109), "textsun", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    fScroll = new BScrollView("scrlsun", target, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, horizontal,
                              vertical, border);
    fWindow->AddChild(fScroll);
    // A bar exists only for a direction that was asked for, hence the null checks. The horizontal
    // bar gets a range but no steps, so it keeps the steps it was created with.
    if (BScrollBar* bar = fScroll->ScrollBar(B_VERTICAL)) {
      bar->SetRange(0, 400);
      bar->SetSteps(12, 90);
    }
    if (BScrollBar* bar = fScroll->ScrollBar(B_HORIZONTAL))
      bar->SetRange(0, 300);
    Show();
  }
  BPoint InWindow(BView* view, BPoint point)
  {
    fWindow->Lock();
    // Goes through screen coordinates to reach the window's. A point in the target is converted
    // with the current scroll position, so it must be worked out again after each scroll.
    BPoint where = fWindow->ConvertFromScreen(view->ConvertToScreen(point));
    fWindow->Unlock();
    return where;
  }
  float Top()
  {
    fWindow->Lock();
    float top = target->Bounds().top;
    fWindow->Unlock();
    return top;
  }

  BView* target = nullptr;
  BScrollView* fScroll = nullptr;
};

// The scroll view is sized from its target, not the other way round. Each border counts on both
// sides, so the fancy one adds 4 and the plain one 2, and each bar adds its thickness in one
// direction only.
TEST_F(ScrollViewTest, FrameGrowsByTheBorderAndTheBars)
{
  struct Case {
    bool horizontal;
    bool vertical;
    border_style border;
    float width;
    float height;
  };
  const Case cases[] = {
      {false, true, B_FANCY_BORDER, 199 + 4 + B_V_SCROLL_BAR_WIDTH, 99 + 4},
      {true, true, B_FANCY_BORDER, 199 + 4 + B_V_SCROLL_BAR_WIDTH, 99 + 4 + B_H_SCROLL_BAR_HEIGHT},
      {false, false, B_PLAIN_BORDER, 199 + 2, 99 + 2},
      {true, false, B_NO_BORDER, 199, 99 + B_H_SCROLL_BAR_HEIGHT},
  };
  for (const Case& c : cases) {
    auto* view = new BView(BRect(10, 10, 209, 109), "t", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    BScrollView sv("s", view, B_FOLLOW_ALL_SIDES, 0, c.horizontal, c.vertical, c.border);
    EXPECT_FLOAT_EQ(sv.Frame().Width(), c.width);
    EXPECT_FLOAT_EQ(sv.Frame().Height(), c.height);
    const float inset = BScrollView::BorderSize(c.border);
    // The target keeps the place it was given and the frame spreads outwards from it: a plain
    // border of one pixel puts the corner at (9, 9).
    EXPECT_EQ(sv.Frame().LeftTop(), BPoint(10 - inset, 10 - inset));
    EXPECT_EQ(view->Parent(), &sv);
    EXPECT_EQ(sv.ScrollBar(B_VERTICAL) != nullptr, c.vertical);
    EXPECT_EQ(sv.ScrollBar(B_HORIZONTAL) != nullptr, c.horizontal);
    if (BScrollBar* bar = sv.ScrollBar(B_VERTICAL)) {
      // The bar runs beside the target, not over it.
      EXPECT_GT(bar->Frame().left, view->Frame().right);
      EXPECT_EQ(bar->Target(), view);
    }
  }
}

TEST_F(ScrollViewTest, ArrowsTrackAndWheelScrollTheTarget)
{
  Build(false, true);
  BScrollBar* bar = fScroll->ScrollBar(B_VERTICAL);
  const BRect bounds = bar->Bounds();
  const float middle = (bounds.left + bounds.right) / 2;
  const BPoint down = InWindow(bar, BPoint(middle, bounds.bottom - 3));
  const BPoint up = InWindow(bar, BPoint(middle, bounds.top + 3));
  // Just above the lower arrow, in the track. With the value near 0 the thumb is at the other end,
  // so this point is below it.
  const BPoint low = InWindow(bar, BPoint(middle, bounds.bottom - B_V_SCROLL_BAR_WIDTH - 4));

  Click(down);
  EXPECT_FLOAT_EQ(Top(), 12) << "one small step";
  Click(down);
  EXPECT_FLOAT_EQ(Top(), 24);
  Click(up);
  EXPECT_FLOAT_EQ(Top(), 12);
  // The large step of 90 is added to the current 12, giving 102.
  Click(low);
  EXPECT_FLOAT_EQ(Top(), 102) << "a click in the track below the thumb pages down";
  EXPECT_FLOAT_EQ(bar->Value(), 102);

  // Each notch moves three small steps, so two add 2 * 3 * 12 = 72 and the top becomes 174. The
  // point is in the target's scrolled coordinates: with the top at 102, y = 150 is in view.
  Wheel(InWindow(target, BPoint(50, 150)), 2);
  EXPECT_FLOAT_EQ(Top(), 102 + 2 * 3 * 12) << "two notches over the target";
  // A hundred notches upwards would go far below zero; the value stops at the minimum, and the
  // arrow click after it cannot move it further.
  Wheel(InWindow(target, BPoint(50, 200)), -100);
  EXPECT_FLOAT_EQ(Top(), 0) << "the range holds";
  Click(up);
  EXPECT_FLOAT_EQ(Top(), 0);
}

TEST_F(ScrollViewTest, HoldingAnArrowKeepsScrollingUntilReleased)
{
  Build(false, true);
  BScrollBar* bar = fScroll->ScrollBar(B_VERTICAL);
  const BRect bounds = bar->Bounds();
  const BPoint down = InWindow(bar, BPoint((bounds.left + bounds.right) / 2, bounds.bottom - 3));
  // Released half a second after the press, as a person's finger lifts.
  QtEventInjector::After(500, [this, down]() {
    QtEventInjector::Mouse(fWindow, B_MOUSE_UP, down, B_PRIMARY_MOUSE_BUTTON, 0, 0);
  });
  MouseDown(down);
  kit_fixture::Pump();
  // The number of repeats depends on timing, so the test takes what it got and checks only its
  // bounds and that it is a multiple of 12.
  const float held = Top();
  EXPECT_GE(held, 3 * 12) << "more than the one step of a click";
  EXPECT_LE(held, 400);
  EXPECT_FLOAT_EQ(std::fmod(held, 12), 0) << "whole small steps";
  // Once released it stays.
  TestApp::PumpFor(200000);
  EXPECT_FLOAT_EQ(Top(), held);
}

TEST_F(ScrollViewTest, DraggingTheThumbFollowsThePointer)
{
  Build(false, true);
  BScrollBar* bar = fScroll->ScrollBar(B_VERTICAL);
  const BRect bounds = bar->Bounds();
  const float middle = (bounds.left + bounds.right) / 2;
  // The length of the upper arrow along the bar. Two pixels beyond it lies the thumb, which rests
  // at the top while the value is 0.
  const float arrow = B_V_SCROLL_BAR_WIDTH + 1;
  MouseDown(InWindow(bar, BPoint(middle, arrow + 2)));
  MouseMove(InWindow(bar, BPoint(middle, bounds.bottom)));
  EXPECT_FLOAT_EQ(Top(), 400) << "dragged to the end";
  // The pointer is now above the bar altogether. The drag goes on outside the bar's bounds, and
  // the value stops at 0.
  MouseMove(InWindow(bar, BPoint(middle, -50)));
  EXPECT_FLOAT_EQ(Top(), 0);
  MouseUp(InWindow(bar, BPoint(middle, -50)));
  // The same point gave 400 during the drag, so a drag that had outlived the release would show
  // here.
  MouseMove(InWindow(bar, BPoint(middle, bounds.bottom)), false);
  EXPECT_FLOAT_EQ(Top(), 0) << "the drag ended with the release";
}

// Control runs the other way here: the target is scrolled by code and both bars must take up its
// position, each from its own axis.
TEST_F(ScrollViewTest, ScrollingTheTargetMovesTheBar)
{
  Build(true, true);
  fWindow->Lock();
  target->ScrollTo(BPoint(30, 250));
  fWindow->Unlock();
  EXPECT_FLOAT_EQ(fScroll->ScrollBar(B_VERTICAL)->Value(), 250);
  EXPECT_FLOAT_EQ(fScroll->ScrollBar(B_HORIZONTAL)->Value(), 30);
  EXPECT_EQ(target->ScrollBar(B_VERTICAL), fScroll->ScrollBar(B_VERTICAL));
  // Scrolling past the bar's range leaves the target where it was put.
  fWindow->Lock();
  target->ScrollTo(BPoint(0, 900));
  fWindow->Unlock();
  EXPECT_FLOAT_EQ(Top(), 900);
  // The bar holds the nearest value in its range while the target stays at 900, so the two can
  // differ; the bar must not push its limited value back to the target.
  EXPECT_FLOAT_EQ(fScroll->ScrollBar(B_VERTICAL)->Value(), 400);
}

TEST_F(ScrollViewTest, BarsAndTargetFollowTheScrollViewsSize)
{
  Build(true, true);
  BScrollBar* vertical = fScroll->ScrollBar(B_VERTICAL);
  BScrollBar* horizontal = fScroll->ScrollBar(B_HORIZONTAL);
  // The frames are taken before the resize so that the checks compare changes, whatever the
  // thickness of bars and border.
  const BRect target0 = target->Frame();
  const BRect vertical0 = vertical->Frame();
  const BRect horizontal0 = horizontal->Frame();
  fWindow->Lock();
  fScroll->ResizeBy(30, 20);
  fWindow->Unlock();
  // The target grows with the frame; the bars keep to the right and bottom edges.
  EXPECT_FLOAT_EQ(target->Frame().Width(), target0.Width() + 30);
  EXPECT_FLOAT_EQ(target->Frame().Height(), target0.Height() + 20);
  // The vertical bar moves by the added width and stretches by the added height, and the
  // horizontal bar does the reverse; neither gets thicker.
  EXPECT_FLOAT_EQ(vertical->Frame().left, vertical0.left + 30);
  EXPECT_FLOAT_EQ(vertical->Frame().Width(), vertical0.Width());
  EXPECT_FLOAT_EQ(vertical->Frame().Height(), vertical0.Height() + 20);
  EXPECT_FLOAT_EQ(horizontal->Frame().top, horizontal0.top + 20);
  EXPECT_FLOAT_EQ(horizontal->Frame().Width(), horizontal0.Width() + 30);
  EXPECT_FLOAT_EQ(horizontal->Frame().Height(), horizontal0.Height());
  EXPECT_GT(vertical->Frame().left, target->Frame().right) << "still beside the target";
}

TEST_F(ScrollViewTest, HorizontalBarScrollsSideways)
{
  Build(true, false);
  BScrollBar* bar = fScroll->ScrollBar(B_HORIZONTAL);
  const BRect bounds = bar->Bounds();
  Click(InWindow(bar, BPoint(bounds.right - 3, (bounds.top + bounds.bottom) / 2)));
  fWindow->Lock();
  // Build sets no steps for this bar, so one arrow click moves by the bar's own small step of 10,
  // not the 12 used vertically.
  EXPECT_FLOAT_EQ(target->Bounds().left, 10);
  EXPECT_FLOAT_EQ(target->Bounds().top, 0);
  fWindow->Unlock();
  // A wheel over a view with only a horizontal bar scrolls it sideways.
  Wheel(InWindow(target, BPoint(20, 20)), 1);
  fWindow->Lock();
  // One notch is three small steps here too: 10 + 3 * 10 = 40.
  EXPECT_FLOAT_EQ(target->Bounds().left, 40);
  fWindow->Unlock();
}

} // namespace

/*
 * Surrounds a target view with an optional border and scroll bars. The constructor derives its own
 * frame from the target's, moves the target inside the border and lays the bars along the right
 * and bottom sides. Wheel messages become steps of the bars, which scroll the target in turn.
 */
#include "ScrollView.h"

#include "AppDefs.h"
#include "Message.h"
#include "ScrollBar.h"

namespace {
// The frame the scroll view takes: the target's, grown by the border and the bars.
BRect OuterFrame(BView* target, bool horizontal, bool vertical, border_style border)
{
  BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
  const float inset = BScrollView::BorderSize(border);
  // A negative inset grows the frame. A target from 0 to 99 with a fancy border becomes -2 to 101,
  // and a vertical bar moves the right edge to 115.
  frame.InsetBy(-inset, -inset);
  if (vertical)
    frame.right += B_V_SCROLL_BAR_WIDTH;
  if (horizontal)
    frame.bottom += B_H_SCROLL_BAR_HEIGHT;
  return frame;
}
} // namespace

float BScrollView::BorderSize(border_style border)
{
  switch (border) {
  case B_FANCY_BORDER:
    return 2;
  case B_PLAIN_BORDER:
    return 1;
  case B_NO_BORDER:
    return 0;
  }
  return 0;
}

// OuterFrame() must read the target's frame before the body moves the target into this view's
// coordinates.
BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(OuterFrame(target, horizontal, vertical, border), name, resizingMode,
            flags | B_FRAME_EVENTS),
      fTarget(target), fBorder(border)
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  const float inset = BorderSize(border);
  const BRect bounds = Bounds();
  if (target != nullptr) {
    target->MoveTo(inset, inset);
    AddChild(target);
  }
  // The bars overlap the border on their outer sides, as the frame runs around all.
  const float barRight = bounds.right - inset + (inset > 0 ? 1 : 0);
  const float barBottom = bounds.bottom - inset + (inset > 0 ? 1 : 0);
  if (vertical) {
    // Starts right after the target: with a 100-wide target and a fancy border, bounds.right is
    // 117, the target covers 2 to 101 and the bar 102 to 116. With both bars, each stops short of
    // the corner where they would meet.
    BRect frame(bounds.right - inset - B_V_SCROLL_BAR_WIDTH + 1, inset - (inset > 0 ? 1 : 0),
                barRight, bounds.bottom - inset - (horizontal ? B_H_SCROLL_BAR_HEIGHT : 0));
    // The range starts as 0 to 0, so the bar has no thumb and cannot move until SetRange() widens
    // it.
    fVertical = new BScrollBar(frame, "_VSB_", target, 0, 0, B_VERTICAL);
    AddChild(fVertical);
  }
  if (horizontal) {
    BRect frame(inset - (inset > 0 ? 1 : 0), bounds.bottom - inset - B_H_SCROLL_BAR_HEIGHT + 1,
                bounds.right - inset - (vertical ? B_V_SCROLL_BAR_WIDTH : 0), barBottom);
    fHorizontal = new BScrollBar(frame, "_HSB_", target, 0, 0, B_HORIZONTAL);
    AddChild(fHorizontal);
  }
}

BScrollView::~BScrollView() = default;

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
  return direction == B_VERTICAL ? fVertical : fHorizontal;
}

void BScrollView::SetBorder(border_style border)
{
  // Changes the drawing alone: the target and the bars stay where the constructor placed them for
  // its border.
  fBorder = border;
  Invalidate();
}

// Called because the constructor adds B_FRAME_EVENTS to the flags; the border follows the edges,
// so it is all redrawn.
void BScrollView::FrameResized(float width, float height)
{
  BView::FrameResized(width, height);
  Invalidate();
}

void BScrollView::MessageReceived(BMessage* message)
{
  // The wheel over the target (or the frame) scrolls the bars.
  if (message->what == B_MOUSE_WHEEL_CHANGED) {
    float dx = 0;
    float dy = 0;
    message->FindFloat("be:wheel_delta_x", &dx);
    message->FindFloat("be:wheel_delta_y", &dy);
    BScrollBar* vertical = fVertical;
    BScrollBar* horizontal = fHorizontal;
    if (dy != 0 && vertical == nullptr && horizontal != nullptr) {
      // A bar of one orientation takes the wheel of either.
      dx = dy;
      dy = 0;
    }
    if (vertical != nullptr && dy != 0)
      vertical->ScrollBySteps(dy * 3);
    if (horizontal != nullptr && dx != 0)
      horizontal->ScrollBySteps(dx * 3);
    // Wheel messages stop here, even with no bar to take them.
    return;
  }
  BView::MessageReceived(message);
}

void BScrollView::Draw(BRect)
{
  const BRect bounds = Bounds();
  const rgb_color background = ViewColor();
  switch (fBorder) {
  case B_FANCY_BORDER:
    SetHighColor(tint_color(background, B_DARKEN_2_TINT));
    StrokeLine(bounds.LeftTop(), bounds.RightTop());
    StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
    // Drawn after the dark lines, so the two corners they share end up light.
    SetHighColor(tint_color(background, B_LIGHTEN_MAX_TINT));
    StrokeLine(bounds.RightTop(), bounds.RightBottom());
    StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
    SetHighColor(tint_color(background, B_DARKEN_4_TINT));
    // The second ring, one pixel in, fills the 2 pixels BorderSize() reserves for this border.
    StrokeRect(bounds.InsetByCopy(1, 1));
    break;
  case B_PLAIN_BORDER:
    SetHighColor(tint_color(background, B_DARKEN_3_TINT));
    StrokeRect(bounds);
    break;
  case B_NO_BORDER:
    break;
  }
}

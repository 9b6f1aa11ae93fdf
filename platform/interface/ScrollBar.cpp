/*
 * Keeps a value within a range in step with the scroll position of a target view. Arrow, page,
 * wheel and thumb input meet in SetValue(), which stores the value and lets ValueChanged() scroll
 * the target; when the target scrolls by itself, _TargetScrolled() takes over its position without
 * scrolling it back. Drawing and hit testing share the geometry of ArrowLength() and ThumbFrame(),
 * so they agree on where each part lies. fPressed holds the part under the press and decides what
 * moves do and what is drawn pressed.
 */
#include "ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "AppDefs.h"
#include "Message.h"
#include "OS.h"

namespace {
constexpr float kMinThumb = 12;
constexpr float kWheelSteps = 3;
} // namespace

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? (B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM)
                                    : (B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM),
            B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(target), fMin(std::min(min, max)), fMax(std::max(min, max)), fOrientation(direction)
{
  fValue = fMin;
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  if (fTarget != nullptr)
    fTarget->_SetScrollBar(fOrientation, this);
}

// Clearing the target makes it drop its pointer to this bar, which would otherwise dangle.
BScrollBar::~BScrollBar()
{
  SetTarget(nullptr);
}

void BScrollBar::SetValue(float value)
{
  // Rounded first and clamped second, so a fractional end of the range can still be reached: with
  // a maximum of 10.5, 10.6 rounds to 11 and ends at 10.5.
  value = std::clamp(std::round(value), fMin, fMax);
  if (value == fValue)
    return;
  // Stored before ValueChanged() scrolls the target, so a _TargetScrolled() call reporting the
  // same position finds nothing to do.
  fValue = value;
  _AccessibleEvent(B_ACCESSIBLE_VALUE_CHANGED);
  ValueChanged(value);
}

void BScrollBar::ValueChanged(float newValue)
{
  if (fTarget != nullptr) {
    BPoint origin = fTarget->Bounds().LeftTop();
    if (fOrientation == B_VERTICAL)
      origin.y = newValue;
    else
      origin.x = newValue;
    if (origin != fTarget->Bounds().LeftTop())
      fTarget->ScrollTo(origin);
  }
  Invalidate();
}

void BScrollBar::SetRange(float min, float max)
{
  fMin = std::min(min, max);
  fMax = std::max(min, max);
  // A value still inside the new range stays as it is and the target is not scrolled; otherwise
  // the target follows to the nearer end.
  const float clamped = std::clamp(fValue, fMin, fMax);
  if (clamped != fValue) {
    fValue = clamped;
    ValueChanged(clamped);
  }
  Invalidate();
}

void BScrollBar::GetRange(float* min, float* max) const
{
  if (min != nullptr)
    *min = fMin;
  if (max != nullptr)
    *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep)
{
  fSmallStep = std::max(0.0f, smallStep);
  fLargeStep = std::max(0.0f, largeStep);
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
  if (smallStep != nullptr)
    *smallStep = fSmallStep;
  if (largeStep != nullptr)
    *largeStep = fLargeStep;
}

void BScrollBar::SetProportion(float proportion)
{
  fProportion = std::clamp(proportion, 0.0f, 1.0f);
  Invalidate();
}

float BScrollBar::Proportion() const
{
  // A proportion set by the caller wins; 0 means it is worked out from the target below.
  if (fProportion > 0)
    return fProportion;
  if (fTarget == nullptr)
    return 0;
  const BRect visible = fTarget->Bounds();
  // One is added because edges are inclusive: a height of 99 shows 100 pixels, and with a range of
  // 0 to 300 the share is 100 / 400 = 0.25.
  const float shown = (fOrientation == B_VERTICAL ? visible.Height() : visible.Width()) + 1;
  const float whole = shown + (fMax - fMin);
  return whole > 0 ? std::clamp(shown / whole, 0.0f, 1.0f) : 1.0f;
}

// The old target's entry is cleared just when it still names this bar, so another bar registered
// there since is kept.
void BScrollBar::SetTarget(BView* target)
{
  // The target knows its bars, so that scrolling it moves them.
  if (fTarget != nullptr && fTarget->_ScrollBarView(fOrientation) == this)
    fTarget->_SetScrollBar(fOrientation, nullptr);
  fTarget = target;
  if (fTarget != nullptr)
    fTarget->_SetScrollBar(fOrientation, this);
}

void BScrollBar::_TargetScrolled(BView* target, BPoint origin)
{
  if (target != fTarget)
    return;
  // Just the bar's copy is clamped: a target at 350 with a range of 0 to 300 shows as 300 and
  // stays at 350. Calling ValueChanged() here would pull it back.
  const float value = std::clamp(fOrientation == B_VERTICAL ? origin.y : origin.x, fMin, fMax);
  if (value == fValue)
    return;
  fValue = value;
  Invalidate();
  _AccessibleEvent(B_ACCESSIBLE_VALUE_CHANGED);
}

// Defined here because the cast needs the complete BScrollBar type; a null or different view gives
// null.
BScrollBar* BView::ScrollBar(orientation direction) const
{
  return dynamic_cast<BScrollBar*>(_ScrollBarView(direction));
}

void BScrollBar::ScrollBySteps(float steps)
{
  SetValue(fValue + steps * fSmallStep);
}

float BScrollBar::Length() const
{
  const BRect bounds = Bounds();
  return (fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
}

float BScrollBar::ArrowLength() const
{
  const BRect bounds = Bounds();
  // Arrows are square while there is room: a bar 14 thick and 20 long gets two of 10, which leaves
  // no track.
  const float thickness = (fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height()) + 1;
  // Short bars share their length between the two arrows.
  return std::min(thickness, std::floor(Length() / 2));
}

BRect BScrollBar::ThumbFrame() const
{
  const BRect bounds = Bounds();
  const float arrow = ArrowLength();
  const float track = Length() - 2 * arrow;
  // The empty rectangle stands for "no thumb", with no track left or nothing to scroll; callers
  // test it with IsValid(). It also keeps the division below from a zero range.
  if (track <= 0 || fMax <= fMin)
    return BRect();
  // With a length of 128 and arrows of 14 the track is 100, and a share of 0.25 gives a thumb of
  // 25. At value 150 of 0 to 300 it starts at 14 + floor(75 * 0.5) = 51 and ends at 75.
  const float thumb = std::min(track, std::max(kMinThumb, std::floor(track * Proportion())));
  const float start = arrow + std::floor((track - thumb) * (fValue - fMin) / (fMax - fMin));
  if (fOrientation == B_VERTICAL)
    return BRect(bounds.left, bounds.top + start, bounds.right, bounds.top + start + thumb - 1);
  return BRect(bounds.left + start, bounds.top, bounds.left + start + thumb - 1, bounds.bottom);
}

BScrollBar::Part BScrollBar::PartAt(BPoint where) const
{
  const BRect bounds = Bounds();
  if (!bounds.Contains(where))
    return Part::None;
  const float along = Along(where) - Along(bounds.LeftTop());
  const float arrow = ArrowLength();
  if (along < arrow)
    return Part::LessArrow;
  if (along >= Length() - arrow)
    return Part::MoreArrow;
  const BRect thumb = ThumbFrame();
  // Without a thumb, clicks between the arrows do nothing.
  if (!thumb.IsValid())
    return Part::None;
  if (thumb.Contains(where))
    return Part::Thumb;
  return Along(where) < Along(thumb.LeftTop()) ? Part::LessPage : Part::MorePage;
}

void BScrollBar::Step(Part part)
{
  switch (part) {
  case Part::LessArrow:
    ScrollBySteps(-1);
    break;
  case Part::MoreArrow:
    ScrollBySteps(1);
    break;
  case Part::LessPage:
    SetValue(fValue - fLargeStep);
    break;
  case Part::MorePage:
    SetValue(fValue + fLargeStep);
    break;
  case Part::Thumb:
  case Part::None:
    break;
  }
}

void BScrollBar::MouseDown(BPoint where)
{
  fPressed = PartAt(where);
  Invalidate();
  if (fPressed == Part::Thumb) {
    // Kept through the drag so that the thumb does not jump to put its start under the pointer.
    fGrabOffset = Along(where) - Along(ThumbFrame().LeftTop());
    return;
  }
  if (fPressed == Part::None)
    return;
  Step(fPressed);
  RepeatWhileHeld(fPressed);
}

// Polls the mouse about every 10 ms in the calling thread, so MouseDown() does not return until
// the button is up or the bar has left its window. The first repeat waits 300 ms, later ones at
// least 50 ms.
void BScrollBar::RepeatWhileHeld(Part part)
{
  const bigtime_t firstDelay = 300000;
  const bigtime_t interval = 50000;
  bigtime_t next = system_time() + firstDelay;
  BPoint where;
  uint32 buttons = 0;
  GetMouse(&where, &buttons, true);
  while (buttons != 0 && Window() != nullptr) {
    snooze(10000);
    GetMouse(&where, &buttons, true);
    if (buttons != 0 && system_time() >= next) {
      // Only over the part pressed: a page click stops once the thumb reaches it.
      if (PartAt(where) == part)
        Step(part);
      // Counted from now, not from the previous due time, so a slow step is not followed by a
      // burst of catching up.
      next = system_time() + interval;
    }
  }
  fPressed = Part::None;
  Invalidate();
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
  if (fPressed != Part::Thumb)
    return;
  const BRect thumb = ThumbFrame();
  if (!thumb.IsValid())
    return;
  const float thumbLength = Along(thumb.RightBottom()) - Along(thumb.LeftTop()) + 1;
  // The room the thumb's start can move in, so the thumb's own length comes off as well.
  const float track = Length() - 2 * ArrowLength() - thumbLength;
  if (track <= 0)
    return;
  // Reverses ThumbFrame(): with arrows of 14, a grab 5 into the thumb and the pointer at 56, start
  // is 37. Over a free track of 75 and a range of 0 to 300 that gives 148. SetValue() clamps drags
  // past either end.
  const float start = Along(where) - fGrabOffset - Along(Bounds().LeftTop()) - ArrowLength();
  SetValue(fMin + (fMax - fMin) * start / track);
}

void BScrollBar::MouseUp(BPoint)
{
  fPressed = Part::None;
  Invalidate();
}

void BScrollBar::MessageReceived(BMessage* message)
{
  if (message->what == B_MOUSE_WHEEL_CHANGED) {
    float delta = 0;
    const char* field = fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x";
    // A horizontal bar falls back to the vertical wheel when the message has no horizontal delta;
    // one that is present but 0 does not fall back.
    if (message->FindFloat(field, &delta) != B_OK && fOrientation == B_HORIZONTAL)
      message->FindFloat("be:wheel_delta_y", &delta);
    if (delta != 0)
      ScrollBySteps(delta * kWheelSteps);
    // The wheel message ends here even when nothing moved; BView does not get it.
    return;
  }
  BView::MessageReceived(message);
}

void BScrollBar::FrameResized(float width, float height)
{
  BView::FrameResized(width, height);
  Invalidate();
}

void BScrollBar::DrawArrow(BRect frame, bool less, bool pressed)
{
  const rgb_color background = ViewColor();
  SetHighColor(pressed ? tint_color(background, B_DARKEN_2_TINT)
                       : tint_color(background, B_LIGHTEN_1_TINT));
  FillRect(frame);
  SetHighColor(tint_color(background, B_DARKEN_3_TINT));
  StrokeRect(frame);
  const bool enabled = fMax > fMin;
  SetHighColor(enabled ? ui_color(B_CONTROL_TEXT_COLOR) : tint_color(background, B_DARKEN_2_TINT));
  const float cx = std::floor((frame.left + frame.right) / 2);
  const float cy = std::floor((frame.top + frame.bottom) / 2);
  // Half the arrow's base, at least 2: a frame 14 pixels wide has Width() 13, which gives 3.
  const float r = std::max(2.0f, std::floor(std::min(frame.Width(), frame.Height()) / 4));
  if (fOrientation == B_VERTICAL) {
    if (less)
      FillTriangle(BPoint(cx, cy - r / 2 - 1), BPoint(cx - r, cy + r / 2),
                   BPoint(cx + r, cy + r / 2));
    else
      FillTriangle(BPoint(cx, cy + r / 2 + 1), BPoint(cx - r, cy - r / 2),
                   BPoint(cx + r, cy - r / 2));
  } else {
    if (less)
      FillTriangle(BPoint(cx - r / 2 - 1, cy), BPoint(cx + r / 2, cy - r),
                   BPoint(cx + r / 2, cy + r));
    else
      FillTriangle(BPoint(cx + r / 2 + 1, cy), BPoint(cx - r / 2, cy - r),
                   BPoint(cx - r / 2, cy + r));
  }
}

void BScrollBar::Draw(BRect)
{
  const BRect bounds = Bounds();
  const rgb_color background = ViewColor();
  SetHighColor(tint_color(background, B_DARKEN_1_TINT));
  FillRect(bounds);
  SetHighColor(tint_color(background, B_DARKEN_2_TINT));
  StrokeRect(bounds);

  const float arrow = ArrowLength();
  BRect less = bounds;
  BRect more = bounds;
  if (fOrientation == B_VERTICAL) {
    // Edges are inclusive, hence the 1: an arrow of 14 from 0 ends at 13.
    less.bottom = less.top + arrow - 1;
    more.top = more.bottom - arrow + 1;
  } else {
    less.right = less.left + arrow - 1;
    more.left = more.right - arrow + 1;
  }
  DrawArrow(less, true, fPressed == Part::LessArrow);
  DrawArrow(more, false, fPressed == Part::MoreArrow);

  const BRect thumb = ThumbFrame();
  if (!thumb.IsValid())
    return;
  SetHighColor(fPressed == Part::Thumb ? tint_color(background, B_DARKEN_1_TINT)
                                       : tint_color(background, B_LIGHTEN_1_TINT));
  FillRect(thumb);
  SetHighColor(tint_color(background, B_DARKEN_3_TINT));
  StrokeRect(thumb);
}

void BScrollBar::GetAccessibleDescription(const accessible_path& path,
                                          accessible_description* description) const
{
  BView::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_SCROLL_BAR;
}

/*
 * Keeps the text rectangle at the view's bounds less a margin of kMargin, so wrapped lines follow
 * each resize and each wrap switch.
 */
#include "DemoTextView.h"

namespace {
constexpr float kMargin = 4;
} // namespace

DemoTextView::DemoTextView(BRect frame)
    : PnTextView(frame, "text", frame.OffsetToCopy(0, 0).InsetByCopy(kMargin, kMargin),
                 B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE, 0)
{
}

void DemoTextView::FrameResized(float width, float height)
{
  FitTextRect();
  PnTextView::FrameResized(width, height);
}

void DemoTextView::SetWrapping(bool wrap)
{
  SetWordWrap(wrap);
  FitTextRect();
}

void DemoTextView::FitTextRect()
{
  BRect rect = Bounds().OffsetToCopy(0, 0).InsetByCopy(kMargin, kMargin);
  // Setting the text rectangle again is skipped when it already fits.
  if (rect != TextRect())
    SetTextRect(rect);
}

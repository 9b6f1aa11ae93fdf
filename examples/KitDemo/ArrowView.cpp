/*
 * Records each arrow twice, dark and bright, when the view joins its window, and afterwards only
 * replays the recordings. A mouse press stores the index of the arrow under it and the release
 * stores -1; both ask for a redraw, and Draw picks the bright recording for the stored index.
 */
#include "ArrowView.h"

#include <Window.h>

namespace {

struct Shape {
  BPoint points[3];
};

// Left, right, down and up, each in a 20 x 16 or 16 x 12 box.
const Shape kShapes[] = {
    {{BPoint(0, 8), BPoint(20, 0), BPoint(20, 16)}},
    {{BPoint(20, 8), BPoint(0, 0), BPoint(0, 16)}},
    {{BPoint(8, 12), BPoint(0, 0), BPoint(16, 0)}},
    {{BPoint(8, 0), BPoint(0, 12), BPoint(16, 12)}},
};

} // namespace

ArrowView::ArrowView(BRect frame)
    : BView(frame, "arrows", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW)
{
  SetViewColor(235, 240, 250);
}

void ArrowView::AttachedToWindow()
{
  // Recording needs a view that is attached to a window, so it cannot be done in the constructor.
  for (int32 i = 0; i < 4; i++) {
    BeginPicture(&fBright[i]);
    SetHighColor(255, 0, 0);
    FillTriangle(kShapes[i].points[0], kShapes[i].points[1], kShapes[i].points[2]);
    EndPicture();
    BeginPicture(&fDark[i]);
    SetHighColor(192, 0, 0);
    FillTriangle(kShapes[i].points[0], kShapes[i].points[1], kShapes[i].points[2]);
    EndPicture();
  }
}

BPoint ArrowView::ArrowOrigin(int32 index) const
{
  return BPoint(10 + index * 40, 30);
}

int32 ArrowView::ArrowAt(BPoint where) const
{
  for (int32 i = 0; i < 4; i++) {
    BPoint origin = ArrowOrigin(i);
    // Origins are 40 apart and the boxes 20 wide, so at most one arrow can match.
    if (BRect(origin.x, origin.y, origin.x + 20, origin.y + 16).Contains(where))
      return i;
  }
  return -1;
}

void ArrowView::Draw(BRect)
{
  SetHighColor(0, 0, 255);
  BFont font(be_plain_font);
  font.SetSize(16);
  SetFont(&font);
  DrawString("Pictures (press an arrow)", BPoint(10, 20));
  for (int32 i = 0; i < 4; i++)
    DrawPicture(i == fPressed ? &fBright[i] : &fDark[i], ArrowOrigin(i));
}

void ArrowView::MouseDown(BPoint where)
{
  fPressed = ArrowAt(where);
  Invalidate();
}

void ArrowView::MouseUp(BPoint)
{
  // No index equals -1, so the next Draw shows all four dark.
  fPressed = -1;
  Invalidate();
}

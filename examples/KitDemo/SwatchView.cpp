/*
 * Draws a row of colour squares and a sample shape in the chosen colour. SwatchFrame gives the
 * place of each square to both Draw and MouseDown, so what is seen and what can be clicked stay
 * together. A click changes fChosen and redraws.
 */
#include "SwatchView.h"

#include <Window.h>

namespace {

const rgb_color kSwatches[] = {
    {0, 0, 0, 0},     {255, 0, 0, 0},   {0, 160, 0, 0},   {0, 0, 255, 0},
    {0, 200, 200, 0}, {200, 0, 200, 0}, {230, 200, 0, 0}, {255, 255, 255, 0},
};
// Must match the number of entries in kSwatches, which both loops rely on.
const int32 kCount = 8;
const float kSize = 28;

BRect SwatchFrame(int32 index)
{
  // Squares start 36 apart: index 0 spans 10 to 37, index 1 spans 46 to 73.
  float left = 10 + index * (kSize + 8);
  return BRect(left, 30, left + kSize - 1, 30 + kSize - 1);
}

} // namespace

SwatchView::SwatchView(BRect frame)
    : BView(frame, "swatches", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW)
{
  SetViewColor(245, 245, 235);
}

void SwatchView::Draw(BRect)
{
  SetHighColor(60, 60, 60);
  SetFont(be_bold_font);
  DrawString("Colours (click one)", BPoint(10, 20));
  for (int32 i = 0; i < kCount; i++) {
    BRect frame = SwatchFrame(i);
    SetHighColor(kSwatches[i]);
    FillRect(frame);
    SetHighColor(i == fChosen ? make_color(255, 120, 0) : make_color(120, 120, 120));
    StrokeRect(frame.InsetByCopy(-2, -2));
  }
  // A shape in the chosen colour: a filled triangle over an outlined ellipse.
  BRect bounds = Bounds();
  // fChosen is used as an index unchecked, so it must stay within 0 to 7.
  SetHighColor(kSwatches[fChosen]);
  FillTriangle(BPoint(bounds.right - 90, 58), BPoint(bounds.right - 50, 10),
               BPoint(bounds.right - 10, 58));
  SetHighColor(80, 80, 80);
  StrokeEllipse(BRect(bounds.right - 80, 20, bounds.right - 20, 56));
}

void SwatchView::MouseDown(BPoint where)
{
  for (int32 i = 0; i < kCount; i++) {
    // Grown by 2 to take in the outline; neighbours still do not overlap.
    if (SwatchFrame(i).InsetByCopy(-2, -2).Contains(where)) {
      fChosen = i;
      Invalidate();
      return;
    }
  }
}

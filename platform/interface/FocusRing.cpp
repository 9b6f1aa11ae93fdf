/*
 * Tells whether a view's focus should show and strokes the ring as two rounded outlines, one a
 * pixel inside the other.
 */
#include "FocusRing.h"

#include "InterfaceDefs.h"
#include "View.h"
#include "Window.h"

bool focus_ring_shown(const BView* view)
{
  return view != nullptr && view->IsFocus() && view->Window() != nullptr &&
         view->Window()->IsActive();
}

void draw_focus_ring(BView* view, BRect ring)
{
  if (view == nullptr || !ring.IsValid())
    return;
  const rgb_color high = view->HighColor();
  const float pen = view->PenSize();
  view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  view->SetPenSize(1);
  view->StrokeRoundRect(ring, 4, 4);
  // A smaller ring would shrink to a line or turn inside out when inset on all sides.
  if (ring.Width() > 2 && ring.Height() > 2)
    view->StrokeRoundRect(ring.InsetByCopy(1, 1), 3, 3);
  view->SetPenSize(pen);
  view->SetHighColor(high);
}

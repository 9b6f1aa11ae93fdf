#include "FocusRing.h"

#include "InterfaceDefs.h"
#include "View.h"

void draw_focus_ring(BView* view, BRect ring)
{
  const rgb_color high = view->HighColor();
  view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  view->StrokeRoundRect(ring, 4, 4);
  view->StrokeRoundRect(ring.InsetByCopy(1, 1), 3, 3);
  view->SetHighColor(high);
}

#include "FocusRing.h"

#include "InterfaceDefs.h"
#include "View.h"
#include "Window.h"

bool focus_ring_shown(const BView* view)
{
  return view != nullptr && view->IsFocus() && view->Window() != nullptr &&
         view->Window()->IsActive();
}

void draw_focus_ring(BView* view, BRect rect)
{
  if (view == nullptr || !rect.IsValid())
    return;
  const rgb_color high = view->HighColor();
  const float pen = view->PenSize();
  view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  view->SetPenSize(1);
  view->StrokeRect(rect);
  if (rect.Width() > 2 && rect.Height() > 2)
    view->StrokeRect(rect.InsetByCopy(1, 1));
  view->SetPenSize(pen);
  view->SetHighColor(high);
}

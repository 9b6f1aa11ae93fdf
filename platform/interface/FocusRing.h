// The keyboard focus as every control of the kit shows it: a ring in the keyboard
// navigation colour around what has the focus, shown in the active window only. Views
// that draw parts of their own (an alert's buttons, a calendar's day) draw it the same.
#pragma once

#include "Rect.h"

class BView;

// True while the view has the keyboard focus in the active window.
bool focus_ring_shown(const BView* view);
// Draws the ring, two pixels wide, just inside `rect` (the view's coordinates); the
// view's high colour and pen are left as they were.
void draw_focus_ring(BView* view, BRect rect);

// The keyboard focus ring: what shows which control (or which part of one, such as an
// alert's button or a calendar's day) a key press acts on. Every control of the kit
// draws this one ring around its face while it has the focus and its window is active.
#pragma once

#include "Rect.h"

class BView;

// True while the view has the keyboard focus in the active window.
bool focus_ring_shown(const BView* view);
// Strokes the ring two pixels wide just inside `ring` (view coordinates), in the
// keyboard navigation colour; the caller's high colour and pen are kept.
void draw_focus_ring(BView* view, BRect ring);

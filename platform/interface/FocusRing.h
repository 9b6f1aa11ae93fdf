// The keyboard focus ring: what shows which control (or which part of one, such as an
// alert's button) a key press acts on. Controls draw it around their face while they
// have the focus and their window is active.
#pragma once

#include "Rect.h"

class BView;

// Strokes the ring two pixels wide just inside `ring` (view coordinates), in the
// keyboard navigation colour; the caller's high colour is kept.
void draw_focus_ring(BView* view, BRect ring);

// The calendar's faces: the condensed bold of the standard family where it is
// installed (the weekday names and the Japanese date need its narrower letters to fit
// their cells), else the standard bold; and the size that makes a text fit a box.
#pragma once

#include <Font.h>

BFont CalendarBoldFont();

// The largest whole pixel size from `size` down (to a smallest readable one) at which
// the text is at most `width` wide and its line at most `height` tall.
float FittingSize(const BFont& font, const char* text, float size, float width, float height);

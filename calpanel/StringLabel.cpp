/*
 * Turns an anchor, a size and an alignment into a pen position. Setters raise dirty only when the
 * new value differs; the next Draw sees the flag and has Recalculate measure the text and clear
 * it.
 */
#include "calpanel/StringLabel.h"

#include <Font.h>
#include <View.h>

StringLabel::StringLabel(const char* text, BPoint origin, float size)
    : text(text != nullptr ? text : ""), origin(origin), penPosition(origin), size(size)
{
}

void StringLabel::SetText(const char* newText)
{
  const char* value = newText != nullptr ? newText : "";
  if (text != value) {
    text = value;
    dirty = 1;
  }
}

void StringLabel::SetOrigin(const BPoint& newOrigin)
{
  if (!(origin == newOrigin)) {
    origin = newOrigin;
    dirty = 1;
  }
}

void StringLabel::SetSize(float newSize)
{
  if (size != newSize) {
    size = newSize;
    dirty = 1;
  }
}

void StringLabel::SetAlignment(::alignment newAlignment)
{
  if (alignment != newAlignment) {
    alignment = newAlignment;
    dirty = 1;
  }
}

void StringLabel::SetFontSizeOf(BView* view) const
{
  // Starting from the view's own font keeps its family and style; only the size changes.
  BFont font;
  view->GetFont(&font);
  font.SetSize(size);
  view->SetFont(&font, B_FONT_ALL);
}

void StringLabel::Recalculate(BView* view)
{
  penPosition = origin;
  SetFontSizeOf(view);
  // Whole pixels, as the pen moves by them; half of an odd width rounds toward zero.
  int32 width = static_cast<int32>(view->StringWidth(text.c_str()));
  // With a width of 41 and the anchor at 100, right alignment starts at 59, centre at 80 and left
  // at 100.
  int32 offset = 0;
  if (alignment == B_ALIGN_RIGHT) {
    offset = width;
  } else if (alignment == B_ALIGN_CENTER) {
    offset = width / 2;
  }
  penPosition.x = origin.x - static_cast<float>(offset);
  dirty = 0;
  fMeasurements++;
}

void StringLabel::Draw(BView* view)
{
  if (dirty) {
    Recalculate(view);
  }
  // Needed even when nothing was measured, as the view may have been given another font size since
  // the last draw.
  SetFontSizeOf(view);
  view->SetHighColor(color);
  view->MovePenTo(penPosition);
  view->SetDrawingMode(B_OP_OVER);
  view->DrawString(text.c_str());
}

/*
 * Draws a border with an optional label set into its top edge, on the parent's background. Changes
 * to the border, the label or the size only invalidate; Draw works out the geometry afresh from
 * the bounds and the font. The border has to be painted before the label, whose background fill
 * opens the gap in the line.
 */
#include "Box.h"

#include <cmath>

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS), fBorder(border)
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BBox::~BBox() = default;

void BBox::AttachedToWindow()
{
  BView::AttachedToWindow();
  // The panel colour from the constructor stays in use only for a box without a parent view.
  if (Parent() != nullptr) {
    SetViewColor(Parent()->ViewColor());
    SetLowColor(Parent()->ViewColor());
  }
}

void BBox::SetBorder(border_style border)
{
  fBorder = border;
  Invalidate();
}

void BBox::SetLabel(const char* label)
{
  fLabel = label != nullptr ? label : "";
  Invalidate();
}

void BBox::FrameResized(float width, float height)
{
  BView::FrameResized(width, height);
  // The border runs along every edge: all of it moves.
  Invalidate();
}

void BBox::Draw(BRect)
{
  BRect frame = Bounds();
  const rgb_color background = ViewColor();
  font_height height;
  GetFontHeight(&height);
  // Lowers the top edge to the middle of the label: with ascent 11 and descent 3 it moves down 7
  // pixels, into a label band 14 high.
  if (!fLabel.empty())
    frame.top += std::floor((height.ascent + height.descent) / 2);

  switch (fBorder) {
  case B_FANCY_BORDER:
    // An etched line: a dark groove with a light edge inside it.
    SetHighColor(tint_color(background, B_DARKEN_2_TINT));
    StrokeRect(BRect(frame.left, frame.top, frame.right - 1, frame.bottom - 1));
    SetHighColor(tint_color(background, B_LIGHTEN_MAX_TINT));
    StrokeRect(BRect(frame.left + 1, frame.top + 1, frame.right, frame.bottom));
    break;
  case B_PLAIN_BORDER:
    SetHighColor(tint_color(background, B_DARKEN_2_TINT));
    StrokeRect(frame);
    break;
  case B_NO_BORDER:
    break;
  }

  if (!fLabel.empty()) {
    const float width = StringWidth(fLabel.c_str());
    SetHighColor(background);
    // The text starts at left + 10, so this fill clears about 2 pixels of border on either side of
    // it.
    FillRect(BRect(frame.left + 8, Bounds().top, frame.left + 12 + width,
                   Bounds().top + std::ceil(height.ascent + height.descent)));
    SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
    SetLowColor(background);
    DrawString(fLabel.c_str(), BPoint(frame.left + 10, Bounds().top + height.ascent));
  }
}

void BBox::GetAccessibleDescription(const accessible_path& path,
                                    accessible_description* description) const
{
  BView::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_PANEL;
  if (AccessibleLabel()[0] == '\0')
    description->name = fLabel;
}

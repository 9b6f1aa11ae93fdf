/*
 * Draws one line of text on its parent's background colour. Changing the text or alignment just
 * stores the value and invalidates, so Draw works out the position afresh from the bounds and the
 * font.
 */
#include "StringView.h"

#include <algorithm>
#include <cmath>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : "")
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
}

BStringView::~BStringView() = default;

void BStringView::AttachedToWindow()
{
  BView::AttachedToWindow();
  if (Parent() != nullptr) {
    // The background has to match the view behind the text. Parent() is null for a view placed
    // directly in the window, which keeps its colours.
    SetViewColor(Parent()->ViewColor());
    SetLowColor(Parent()->ViewColor());
  }
}

void BStringView::SetText(const char* text)
{
  const std::string next = text != nullptr ? text : "";
  // Equal text causes no redraw and no accessibility event.
  if (next == fText)
    return;
  fText = next;
  Invalidate();
  _AccessibleEvent(B_ACCESSIBLE_NAME_CHANGED);
}

void BStringView::SetAlignment(alignment flag)
{
  fAlignment = flag;
  Invalidate();
}

void BStringView::Draw(BRect)
{
  const BRect bounds = Bounds();
  font_height height;
  GetFontHeight(&height);
  const float width = StringWidth(fText.c_str());
  // Bounds are inclusive, hence the + 1 below: right-aligned text 40 wide in bounds 0 to 99 starts
  // at 60.
  float x = bounds.left;
  if (fAlignment == B_ALIGN_RIGHT)
    x = bounds.right + 1 - width;
  else if (fAlignment == B_ALIGN_CENTER)
    x = std::floor((bounds.left + bounds.right + 1 - width) / 2);
  // The line is centred in the height, as beside the controls it labels.
  const float baseline = std::floor(
      bounds.top + std::max(0.0f, (bounds.Height() + 1 - height.ascent - height.descent) / 2) +
      height.ascent);
  DrawString(fText.c_str(), BPoint(x, baseline));
}

void BStringView::GetAccessibleDescription(const accessible_path& path,
                                           accessible_description* description) const
{
  BView::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_LABEL;
  if (AccessibleLabel()[0] == '\0')
    description->name = fText;
}

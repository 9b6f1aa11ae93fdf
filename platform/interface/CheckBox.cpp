#include "CheckBox.h"

#include <cmath>

#include "InterfaceDefs.h"

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::~BCheckBox() = default;

BRect BCheckBox::BoxFrame() const
{
  font_height height;
  GetFontHeight(&height);
  const float side = std::ceil(height.ascent);
  const BRect bounds = Bounds();
  const float top = std::floor((bounds.top + bounds.bottom + 1 - side) / 2);
  return BRect(bounds.left + 1, top, bounds.left + side, top + side - 1);
}

void BCheckBox::Draw(BRect)
{
  const BRect bounds = Bounds();
  const rgb_color background = BackgroundColor();
  SetHighColor(background);
  FillRect(bounds);

  BRect box = BoxFrame();
  const rgb_color edge = tint_color(background, IsEnabled() ? B_DARKEN_4_TINT : B_DARKEN_2_TINT);
  SetHighColor(edge);
  StrokeRect(box);
  box.InsetBy(1, 1);
  SetHighColor(fPressedInside ? tint_color(background, B_DARKEN_1_TINT)
                              : ui_color(B_DOCUMENT_BACKGROUND_COLOR));
  FillRect(box);
  if (Value() != B_CONTROL_OFF) {
    // The check mark: two strokes, doubled for weight.
    BRect mark = box.InsetByCopy(2, 2);
    SetHighColor(IsEnabled() ? ui_color(B_CONTROL_TEXT_COLOR) : edge);
    const BPoint low(mark.left + std::floor(mark.Width() / 3), mark.bottom);
    StrokeLine(BPoint(mark.left, mark.top + std::floor(mark.Height() / 2)), low);
    StrokeLine(BPoint(mark.left + 1, mark.top + std::floor(mark.Height() / 2)),
               BPoint(low.x + 1, low.y));
    StrokeLine(low, mark.RightTop());
    StrokeLine(BPoint(low.x + 1, low.y), BPoint(mark.right + 1, mark.top));
  }

  const BRect boxFrame = BoxFrame();
  const float x = boxFrame.right + 6;
  const float baseline = CenteredBaseline(bounds);
  SetHighColor(IsEnabled() ? ui_color(B_CONTROL_TEXT_COLOR)
                           : tint_color(background, B_DARKEN_2_TINT));
  SetLowColor(background);
  DrawString(Label(), BPoint(x, baseline));
  DrawFocusRing(TextRingFrame(x, baseline, StringWidth(Label())));
}

void BCheckBox::MouseDown(BPoint)
{
  if (!IsEnabled())
    return;
  SetTracking(true);
  fPressedInside = true;
  Invalidate();
}

void BCheckBox::MouseMoved(BPoint where, uint32, const BMessage*)
{
  if (!IsTracking())
    return;
  const bool inside = Bounds().Contains(where);
  if (inside != fPressedInside) {
    fPressedInside = inside;
    Invalidate();
  }
}

void BCheckBox::MouseUp(BPoint where)
{
  if (!IsTracking())
    return;
  SetTracking(false);
  fPressedInside = false;
  Invalidate();
  if (Bounds().Contains(where))
    Toggle();
}

void BCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes == 1 && bytes[0] == B_SPACE && IsEnabled()) {
    Toggle();
    return;
  }
  BControl::KeyDown(bytes, numBytes);
}

void BCheckBox::Toggle()
{
  SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  Invoke();
}

void BCheckBox::GetAccessibleDescription(const accessible_path& path,
                                         accessible_description* description) const
{
  BControl::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_CHECK_BOX;
  description->state |= B_ACCESSIBLE_CHECKABLE;
  if (Value() != B_CONTROL_OFF)
    description->state |= B_ACCESSIBLE_CHECKED;
}

bool BCheckBox::DoAccessibleAction(const accessible_path& path)
{
  if (!path.empty() || !IsEnabled())
    return false;
  SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  Invoke();
  return true;
}

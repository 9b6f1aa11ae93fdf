/*
 * Draws a push button and sends its message on a click, a key or a screen reader action. The
 * control's value doubles as the pressed look: it is on while the button is held and off again
 * before Invoke(). The default state lives in two places, fDefault here and the window's pointer
 * to its default button. MakeDefault() and the attach and detach hooks update them.
 */
#include "Button.h"

#include <cmath>

#include "InterfaceDefs.h"
#include "Window.h"

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BButton::~BButton()
{
  // Clears the window's pointer, which would otherwise outlast the button.
  if (fDefault && Window() != nullptr && Window()->DefaultButton() == this)
    Window()->SetDefaultButton(nullptr);
}

void BButton::AttachedToWindow()
{
  BControl::AttachedToWindow();
  // Carries out a MakeDefault(true) made before there was a window.
  if (fDefault)
    Window()->SetDefaultButton(this);
}

void BButton::DetachedFromWindow()
{
  // fDefault stays set, so the button becomes the default again in the next window it joins.
  if (Window()->DefaultButton() == this)
    Window()->SetDefaultButton(nullptr);
  BControl::DetachedFromWindow();
}

void BButton::MakeDefault(bool isDefault)
{
  BWindow* window = Window();
  if (window != nullptr) {
    BButton* previous = window->DefaultButton();
    if (isDefault && previous != this) {
      // The previous default clears its own flag and the window's pointer in this nested call, so
      // the new pointer must be set after it.
      if (previous != nullptr)
        previous->MakeDefault(false);
      window->SetDefaultButton(this);
    } else if (!isDefault && previous == this) {
      window->SetDefaultButton(nullptr);
    }
  }
  // Redraws and notifies only on a real change, so repeated calls cost nothing.
  if (fDefault != isDefault) {
    fDefault = isDefault;
    Invalidate();
    _AccessibleEvent(B_ACCESSIBLE_STATE_CHANGED);
  }
}

void BButton::Draw(BRect)
{
  const BRect bounds = Bounds();
  const rgb_color background = BackgroundColor();
  const bool pressed = Value() == B_CONTROL_ON;
  const rgb_color face =
      pressed ? tint_color(background, B_DARKEN_2_TINT) : tint_color(background, B_LIGHTEN_1_TINT);
  const rgb_color edge = tint_color(background, B_DARKEN_4_TINT);

  SetHighColor(background);
  FillRect(bounds);
  // Shrinks with each ring drawn. With bounds from 0 to 99, a default button has its edge at 2 and
  // 97 and its face from 3 to 96.
  BRect frame = bounds;
  if (fDefault) {
    // The heavier frame of the default button.
    SetHighColor(tint_color(background, B_DARKEN_3_TINT));
    StrokeRect(frame);
    frame.InsetBy(1, 1);
    StrokeRect(frame);
    frame.InsetBy(1, 1);
  }
  SetHighColor(IsEnabled() ? edge : tint_color(background, B_DARKEN_2_TINT));
  StrokeRect(frame);
  frame.InsetBy(1, 1);
  SetHighColor(face);
  FillRect(frame);
  // Light above and left, dark below and right makes the face look raised; a pressed one goes
  // without.
  if (!pressed) {
    SetHighColor(tint_color(background, B_LIGHTEN_MAX_TINT));
    StrokeLine(frame.LeftTop(), frame.RightTop());
    StrokeLine(frame.LeftTop(), frame.LeftBottom());
    SetHighColor(tint_color(background, B_DARKEN_1_TINT));
    StrokeLine(frame.LeftBottom(), frame.RightBottom());
    StrokeLine(frame.RightTop(), frame.RightBottom());
  }

  const float width = StringWidth(Label());
  // The 1 is there because edges are inclusive: 0 to 79 is 80 columns, so a label of 30 starts at
  // (80 - 30) / 2 = 25.
  const float x = std::floor((bounds.left + bounds.right + 1 - width) / 2);
  const float baseline = CenteredBaseline(bounds);
  SetLowColor(face);
  SetHighColor(IsEnabled() ? ui_color(B_CONTROL_TEXT_COLOR)
                           : tint_color(background, B_DARKEN_2_TINT));
  DrawString(Label(), BPoint(x, baseline));
  SetLowColor(background);
  // Inside the bevel, around the label.
  DrawFocusRing(frame.InsetByCopy(1, 1));
}

void BButton::MouseDown(BPoint)
{
  if (!IsEnabled())
    return;
  SetTracking(true);
  SetValue(B_CONTROL_ON);
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
  // Dragging off the button shows it released, and dragging back shows it pressed again.
  if (IsTracking())
    SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::MouseUp(BPoint where)
{
  if (!IsTracking())
    return;
  // Tracking and value are reset before Invoke(), so the button is at rest when its message goes
  // out.
  SetTracking(false);
  SetValue(B_CONTROL_OFF);
  if (Bounds().Contains(where))
    Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
  // A disabled button passes these keys on to BControl like any other.
  if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER) && IsEnabled()) {
    Press();
    return;
  }
  BControl::KeyDown(bytes, numBytes);
}

void BButton::Press()
{
  if (!IsEnabled())
    return;
  // Drawn pressed for the moment it takes; the value is back to off when it sends.
  SetValue(B_CONTROL_ON);
  SetValue(B_CONTROL_OFF);
  Invoke();
}

void BButton::GetAccessibleDescription(const accessible_path& path,
                                       accessible_description* description) const
{
  BControl::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_PUSH_BUTTON;
  // A listener hears which button Enter presses, as in an alert.
  if (fDefault)
    description->state |= B_ACCESSIBLE_DEFAULT;
}

bool BButton::DoAccessibleAction(const accessible_path& path)
{
  // The button has no parts, so a path that names one is refused.
  if (!path.empty() || !IsEnabled())
    return false;
  Invoke();
  return true;
}

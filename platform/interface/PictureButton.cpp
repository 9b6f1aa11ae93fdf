/*
 * Draws a button from two recorded pictures and turns mouse, key and accessibility input into
 * value changes and a sent message. A press stores the value it found in fValueAtPress and shows
 * the pressed value while the pointer is inside. Release, shared by mouse and keyboard, settles
 * the final value from the stored one and then invokes.
 */
#include "PictureButton.h"

#include "InterfaceDefs.h"
#include "Window.h"

namespace {
// The copy is a plain BPicture even if the caller passed a subclass; null stays null and leaves
// that state without a picture.
std::unique_ptr<BPicture> CopyOf(const BPicture* picture)
{
  return picture != nullptr ? std::make_unique<BPicture>(*picture) : nullptr;
}
} // namespace

BPictureButton::BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on,
                               BMessage* message, uint32 behavior, uint32 resizingMode,
                               uint32 flags)
    : BControl(frame, name, nullptr, message, resizingMode, flags), fOff(CopyOf(off)),
      fOn(CopyOf(on)), fBehavior(behavior)
{
}

BPictureButton::~BPictureButton() = default;

void BPictureButton::SetEnabledOff(BPicture* off)
{
  // The copy is made before the old picture is freed, so passing EnabledOff() itself works;
  // pointers fetched earlier dangle afterwards.
  fOff = CopyOf(off);
  Invalidate();
}

void BPictureButton::SetEnabledOn(BPicture* on)
{
  fOn = CopyOf(on);
  Invalidate();
}

void BPictureButton::SetBehavior(uint32 behavior)
{
  fBehavior = behavior;
}

void BPictureButton::Draw(BRect)
{
  SetHighColor(BackgroundColor());
  FillRect(Bounds());
  const BPicture* picture = Value() == B_CONTROL_ON ? fOn.get() : fOff.get();
  if (picture != nullptr)
    DrawPicture(picture, BPoint(0, 0));
  // The picture fills the button, so the ring goes over it: under it, the ring would
  // show only in the corners a picture leaves free.
  DrawFocusRing(Bounds());
}

void BPictureButton::MouseDown(BPoint)
{
  if (!IsEnabled())
    return;
  SetTracking(true);
  fValueAtPress = Value();
  SetValue(fBehavior == B_TWO_STATE_BUTTON && fValueAtPress == B_CONTROL_ON ? B_CONTROL_OFF
                                                                            : B_CONTROL_ON);
}

void BPictureButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
  if (!IsTracking())
    return;
  // Derived from the value at the press, since Value() has already changed: a two-state button
  // that was on shows off inside the bounds and on again outside.
  const int32 pressed = fBehavior == B_TWO_STATE_BUTTON && fValueAtPress == B_CONTROL_ON
                            ? B_CONTROL_OFF
                            : B_CONTROL_ON;
  SetValue(Bounds().Contains(where) ? pressed : fValueAtPress);
}

void BPictureButton::MouseUp(BPoint where)
{
  if (!IsTracking())
    return;
  SetTracking(false);
  if (!Bounds().Contains(where)) {
    SetValue(fValueAtPress);
    return;
  }
  Release();
}

void BPictureButton::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER) && IsEnabled()) {
    // Release reads fValueAtPress, which no mouse press has set on this path.
    fValueAtPress = Value();
    Release();
    return;
  }
  BControl::KeyDown(bytes, numBytes);
}

// Toggles from fValueAtPress, not Value(): after a mouse press on an off button Value() is already
// on, and toggling that would undo the click. The value settles before Invoke sends the message.
void BPictureButton::Release()
{
  if (fBehavior == B_TWO_STATE_BUTTON)
    SetValue(fValueAtPress == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
  else
    SetValue(B_CONTROL_OFF);
  Invoke();
}

void BPictureButton::GetAccessibleDescription(const accessible_path& path,
                                              accessible_description* description) const
{
  BControl::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_PUSH_BUTTON;
  if (fBehavior == B_TWO_STATE_BUTTON) {
    description->state |= B_ACCESSIBLE_CHECKABLE;
    if (Value() != B_CONTROL_OFF)
      description->state |= B_ACCESSIBLE_CHECKED;
  }
}

bool BPictureButton::DoAccessibleAction(const accessible_path& path)
{
  if (!path.empty() || !IsEnabled())
    return false;
  // Starts from Value(), as no press is involved; a one-state button sends its message without
  // changing value.
  if (fBehavior == B_TWO_STATE_BUTTON)
    SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  Invoke();
  return true;
}

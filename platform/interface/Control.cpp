/*
 * Holds the label, value, enabled and tracking state that controls share, and keeps the screen,
 * the accessibility events and the outgoing message in line with it. The setters store the new
 * state before they raise an event, so a listener that asks back reads the new state. A control
 * such as the check box calls SetValue and then Invoke, which reads the stored value.
 */
#include "Control.h"

#include <cmath>

#include "Errors.h"
#include "FocusRing.h"
#include "InterfaceDefs.h"
#include "OS.h"
#include "Window.h"

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(message, nullptr),
      fLabel(label != nullptr ? label : "")
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BControl::~BControl() = default;

void BControl::AttachedToWindow()
{
  BView::AttachedToWindow();
  // Controls blend into the view they sit on.
  if (Parent() != nullptr) {
    SetViewColor(Parent()->ViewColor());
    SetLowColor(Parent()->ViewColor());
  }
  // A target chosen before the control was attached is kept.
  if (!HasTarget())
    SetTarget(Window());
}

void BControl::MakeFocus(bool focused)
{
  // The window has already moved its focus on when it tells the old view, so IsFocus()
  // cannot tell whether the mark is drawn: redraw either way.
  BView::MakeFocus(focused);
  Invalidate();
}

void BControl::WindowActivated(bool active)
{
  BView::WindowActivated(active);
  // The focus mark shows only in the active window.
  if (IsFocus())
    Invalidate();
}

void BControl::SetLabel(const char* label)
{
  fLabel = label != nullptr ? label : "";
  Invalidate();
  _AccessibleEvent(B_ACCESSIBLE_NAME_CHANGED);
}

void BControl::SetValue(int32 value)
{
  // Setting the same value again causes neither a redraw nor an event.
  if (value == fValue)
    return;
  fValue = value;
  Invalidate();
  _AccessibleEvent(B_ACCESSIBLE_STATE_CHANGED);
}

void BControl::SetEnabled(bool enabled)
{
  if (enabled == fEnabled)
    return;
  fEnabled = enabled;
  _AccessibleEvent(B_ACCESSIBLE_STATE_CHANGED);
  if (!enabled)
    fTracking = false;
  // A disabled control takes no keyboard focus; Tab passes over it.
  if (!enabled && (Flags() & B_NAVIGABLE)) {
    // Noted only when the flag was really set, so enabling a control that was never navigable does
    // not make it so.
    fDisabledNavigable = true;
    SetFlags(Flags() & ~B_NAVIGABLE);
  } else if (enabled && fDisabledNavigable) {
    fDisabledNavigable = false;
    SetFlags(Flags() | B_NAVIGABLE);
  }
  Invalidate();
}

status_t BControl::Invoke(BMessage* message)
{
  const BMessage* base = message != nullptr ? message : Message();
  if (base == nullptr)
    return B_BAD_VALUE;
  // The fields go into a copy; added to the stored message, they would pile up with each call.
  BMessage copy(*base);
  copy.AddInt64("when", system_time());
  copy.AddPointer("source", this);
  copy.AddInt32("be:value", fValue);
  return Deliver(copy, Window());
}

rgb_color BControl::BackgroundColor() const
{
  return ViewColor();
}

void BControl::DrawFocusRing(BRect rect)
{
  // Cutting the ring to the bounds keeps its right side in view when the label is wider than the
  // control.
  if (fEnabled && focus_ring_shown(this))
    draw_focus_ring(this, rect & Bounds());
}

// Edges are rounded outwards before the margin is added. With left 18, baseline 14, width 40,
// ascent 11.2 and descent 2.8, the ring runs from (15, 0) to (61, 19).
BRect BControl::TextRingFrame(float left, float baseline, float width) const
{
  font_height height;
  GetFontHeight(&height);
  return BRect(std::floor(left) - 3, std::floor(baseline - height.ascent) - 2,
               std::ceil(left + width) + 3, std::ceil(baseline + height.descent) + 2);
}

float BControl::CenteredBaseline(BRect rect) const
{
  font_height height;
  GetFontHeight(&height);
  return std::floor((rect.top + rect.bottom + 1 + height.ascent - height.descent) / 2);
}

void BControl::GetAccessibleDescription(const accessible_path& path,
                                        accessible_description* description) const
{
  BView::GetAccessibleDescription(path, description);
  // The name and the disabled state below belong to the control itself, not to a part within it.
  if (!path.empty())
    return;
  // An accessible label set on the view wins over the visible one.
  if (AccessibleLabel()[0] == '\0' && !fLabel.empty())
    description->name = fLabel;
  if (!fEnabled)
    description->state |= B_ACCESSIBLE_DISABLED;
}

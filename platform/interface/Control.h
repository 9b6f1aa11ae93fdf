// A view the user operates: a label, a value, and a message sent to its target when
// the user changes it. Without a target the message goes to the window.
#pragma once

#include <string>

#include "Invoker.h"
#include "View.h"

enum {
  B_CONTROL_OFF = 0,
  B_CONTROL_ON = 1,
};

class BControl : public BView, public BInvoker {
public:
  // Takes ownership of the message.
  BControl(BRect frame, const char* name, const char* label, BMessage* message, uint32 resizingMode,
           uint32 flags);
  ~BControl() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;

  void AttachedToWindow() override;
  void MakeFocus(bool focused = true) override;
  void WindowActivated(bool active) override;

  virtual void SetLabel(const char* label);
  const char* Label() const { return fLabel.c_str(); }

  // Changes the value (and redraws) without sending anything.
  virtual void SetValue(int32 value);
  int32 Value() const { return fValue; }

  // A disabled control is drawn dimmed and ignores the mouse and the keyboard.
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return fEnabled; }

  // Sends the message with "when", "source" (this control) and "be:value".
  status_t Invoke(BMessage* message = nullptr) override;

protected:
  // True while a mouse button pressed on the control is held.
  bool IsTracking() const { return fTracking; }
  void SetTracking(bool tracking) { fTracking = tracking; }
  // Colours the controls share, from the parent's view colour.
  rgb_color BackgroundColor() const;
  // Draws the keyboard focus ring (FocusRing.h) inside `rect` while the enabled control
  // has the focus in the active window.
  void DrawFocusRing(BRect rect);
  // Where a ring around one line of text drawn at `left` and `baseline` goes.
  BRect TextRingFrame(float left, float baseline, float width) const;
  // The baseline that centres one line of the current font in `rect`.
  float CenteredBaseline(BRect rect) const;

private:
  std::string fLabel;
  int32 fValue = B_CONTROL_OFF;
  bool fEnabled = true;
  bool fTracking = false;
  // B_NAVIGABLE was taken away while disabled and comes back with SetEnabled(true).
  bool fDisabledNavigable = false;
};

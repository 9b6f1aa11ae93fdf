// A push button: pressed by a click released over it, by Space while it has the focus,
// and by Enter anywhere in its window when it is the window's default button.
#pragma once

#include "Control.h"

class BButton : public BControl {
public:
  BButton(BRect frame, const char* name, const char* label, BMessage* message,
          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
          uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BButton() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;
  bool DoAccessibleAction(const accessible_path& path) override;

  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;

  // The default button is drawn with a heavier frame; Enter presses it. Made default
  // before it is attached, it becomes the default of the window it joins.
  virtual void MakeDefault(bool isDefault);
  bool IsDefault() const { return fDefault; }

  // Presses and releases the button as a key press does, then sends its message.
  void Press();

private:
  bool fDefault = false;
};

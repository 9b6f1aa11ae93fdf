// A box with a check mark and a label beside it. A click released over it, or Space
// while it has the focus, toggles the value and then sends the message. Boxes that act
// as radio buttons (SetAccessibleRole) take the arrow keys as a radio group does: the
// focus moves to the sibling before or after and selects it.
#pragma once

#include "Control.h"

class BCheckBox : public BControl {
public:
  BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BCheckBox() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;
  bool DoAccessibleAction(const accessible_path& path) override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;

private:
  void Toggle();
  BRect BoxFrame() const;

  bool fPressedInside = false;
};

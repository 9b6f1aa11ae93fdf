// The content of an alert: icon strip, wrapped text and the buttons, with the focus
// ring on one of them. A screen reader sees the text as a label (part 0) and the
// buttons as push buttons (parts 1 and on), the default one marked and the one in the
// ring focused.
#pragma once

#include <string>
#include <vector>

#include "View.h"

class BAlert;

class AlertView : public BView {
public:
  AlertView(BRect frame, BAlert* alert);

  void SetLines(std::vector<std::string> lines, float textLeft, float lineHeight);
  void AttachedToWindow() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;
  int32 CountAccessibleParts(const accessible_path& path) const override;
  bool DoAccessibleAction(const accessible_path& path) override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void MakeFocus(bool focus) override;
  void WindowActivated(bool active) override;
  // The alert moved its focus ring to another button.
  void ButtonFocusMoved();

private:
  int32 ButtonAt(BPoint where) const;
  // The button of an accessible part, or -1 (the text, or no such part).
  int32 ButtonOfPart(const accessible_path& path) const;
  // Moves the ring by one button, wrapping round.
  void MoveFocus(int32 step);

  // A plain pointer: no destructor is declared here, so destroying the view does not delete the
  // alert.
  BAlert* fAlert;
  std::vector<std::string> fLines;
  float fTextLeft = 0;
  float fLineHeight = 0;
  int32 fPressed = -1;
};

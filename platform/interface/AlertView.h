// The content of an alert: icon strip, wrapped text and the buttons.
#pragma once

#include <string>
#include <vector>

#include "View.h"

class BAlert;

class AlertView : public BView {
public:
  AlertView(BRect frame, BAlert* alert);

  // The vector is taken by value, so a caller may move its lines in. The fields below start out
  // with no lines and both measures 0.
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

private:
  int32 ButtonAt(BPoint where) const;

  // A plain pointer: no destructor is declared here, so destroying the view does not delete the
  // alert.
  BAlert* fAlert;
  std::vector<std::string> fLines;
  float fTextLeft = 0;
  float fLineHeight = 0;
  int32 fPressed = -1;
};

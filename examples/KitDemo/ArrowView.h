// Four arrows recorded once as pictures and drawn wherever they are needed; the one
// under a pressed mouse button lights up.
#pragma once

#include <Picture.h>
#include <View.h>

class ArrowView : public BView {
public:
  explicit ArrowView(BRect frame);

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;

private:
  BPoint ArrowOrigin(int32 index) const;
  int32 ArrowAt(BPoint where) const;

  BPicture fBright[4];
  BPicture fDark[4];
  int32 fPressed = -1;
};

// The diary text view as the demo shows it: with wrapping on, its lines break at the
// view's width whatever size the window takes.
#pragma once

#include "text/PnTextView.h"

class DemoTextView : public PnTextView {
public:
  explicit DemoTextView(BRect frame);

  void FrameResized(float width, float height) override;
  // Wrapping on or off, with the text rectangle to match.
  void SetWrapping(bool wrap);

private:
  void FitTextRect();
};

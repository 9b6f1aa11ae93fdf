// A frame around a target view with scroll bars along its right and bottom edges.
// The target moves into the scroll view; the scroll view takes the place the target
// had, grown by the border and the bars.
#pragma once

#include "InterfaceDefs.h"
#include "View.h"

class BScrollBar;

class BScrollView : public BView {
public:
  BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = 0, bool horizontal = false, bool vertical = false,
              border_style border = B_FANCY_BORDER);
  ~BScrollView() override;

  void Draw(BRect updateRect) override;
  void MessageReceived(BMessage* message) override;
  void FrameResized(float width, float height) override;

  BScrollBar* ScrollBar(orientation direction) const;
  BView* Target() const { return fTarget; }
  void SetBorder(border_style border);
  border_style Border() const { return fBorder; }

  // How far the border reaches in from each edge.
  static float BorderSize(border_style border);

private:
  BView* fTarget;
  BScrollBar* fHorizontal = nullptr;
  BScrollBar* fVertical = nullptr;
  border_style fBorder;
};

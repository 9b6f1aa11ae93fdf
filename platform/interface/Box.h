// A frame drawn around a group of views (its children), with an optional label.
#pragma once

#include <string>

#include "InterfaceDefs.h"
#include "View.h"

class BBox : public BView {
public:
  // The constructor adds B_FRAME_EVENTS to whatever flags are passed, since FrameResized has to
  // run for the border to be redrawn at its new place.
  BBox(BRect frame, const char* name = nullptr, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
       uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
       border_style border = B_FANCY_BORDER);
  ~BBox() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void FrameResized(float width, float height) override;

  void SetBorder(border_style border);
  border_style Border() const { return fBorder; }
  void SetLabel(const char* label);
  // Null stands for an empty label. The pointer leads into fLabel, so a later SetLabel can
  // invalidate it.
  const char* Label() const { return fLabel.empty() ? nullptr : fLabel.c_str(); }

private:
  std::string fLabel;
  border_style fBorder;
};

// A button drawn by two pictures: the off picture at rest, the on picture while it is
// pressed (one-state) or while its value is on (two-state). A one-state button sends
// its message when the mouse is released over it; a two-state one also toggles.
#pragma once

#include <memory>

#include "Control.h"
#include "Picture.h"

enum {
  B_ONE_STATE_BUTTON = 0,
  B_TWO_STATE_BUTTON = 1,
};

class BPictureButton : public BControl {
public:
  // The pictures are copied; the caller keeps its own. Takes ownership of the message.
  BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on, BMessage* message,
                 uint32 behavior = B_ONE_STATE_BUTTON,
                 uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BPictureButton() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;
  bool DoAccessibleAction(const accessible_path& path) override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;

  virtual void SetEnabledOff(BPicture* off);
  virtual void SetEnabledOn(BPicture* on);
  BPicture* EnabledOff() const { return fOff.get(); }
  BPicture* EnabledOn() const { return fOn.get(); }

  virtual void SetBehavior(uint32 behavior);
  uint32 Behavior() const { return fBehavior; }

private:
  void Release();

  std::unique_ptr<BPicture> fOff;
  std::unique_ptr<BPicture> fOn;
  uint32 fBehavior;
  // For a two-state button: the value it had when the press began.
  int32 fValueAtPress = B_CONTROL_OFF;
};

// Shows the keys typed into it after a blinking caret (the window's pulse), and what
// the mouse does; it follows the window's size. The typed text can be dragged out,
// and text or files dropped on it are added.
#pragma once

#include <string>

#include <View.h>

class EchoView : public BView {
public:
  explicit EchoView(BRect frame);

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void MouseDown(BPoint where) override;
  void MessageReceived(BMessage* message) override;
  void Pulse() override;
  void FrameResized(float width, float height) override;

private:
  // The typed text's font, and where it is drawn: the drag starts there.
  static BFont TypedFont();
  BRect TypedFrame() const;

  std::string fTyped;
  std::string fStatus;
  bool fCaretOn = true;
};

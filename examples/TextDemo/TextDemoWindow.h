// The demo's one window: a menu bar over a styled diary text view in a scroll view
// with both bars.
#pragma once

#include <Window.h>

class BMenuItem;
class DemoTextView;

class TextDemoWindow : public BWindow {
public:
  explicit TextDemoWindow(BRect frame);

  bool QuitRequested() override;
  void MessageReceived(BMessage* message) override;

private:
  void ApplyStyle(uint32 what);

  DemoTextView* fText;
  BMenuItem* fWrapItem;
};

// The demonstration window: a menu bar, swatches, arrows and an echo pane; Ctrl+I shows
// an alert, Ctrl+K opens the window of menus and controls.
#pragma once

#include <Window.h>

class DemoWindow : public BWindow {
public:
  explicit DemoWindow(BRect frame);

  bool QuitRequested() override;
  void MessageReceived(BMessage* message) override;
};

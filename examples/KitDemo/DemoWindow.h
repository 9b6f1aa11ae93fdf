// The demonstration window: a menu bar, swatches, arrows and an echo pane; Ctrl+I shows
// an alert, Ctrl+K opens the window of menus and controls (or brings it to the front).
#pragma once

#include <Messenger.h>
#include <Window.h>

class DemoWindow : public BWindow {
public:
  explicit DemoWindow(BRect frame);

  bool QuitRequested() override;
  void MessageReceived(BMessage* message) override;

private:
  void ShowControls();

  // The window of menus and controls while it is open.
  BMessenger fControls;
};

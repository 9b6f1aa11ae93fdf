// The demonstration window: swatches, arrows and an echo pane; Ctrl+I shows an alert.
#pragma once

#include <Window.h>

class DemoWindow : public BWindow {
public:
  explicit DemoWindow(BRect frame);

  bool QuitRequested() override;
  void MessageReceived(BMessage* message) override;
};

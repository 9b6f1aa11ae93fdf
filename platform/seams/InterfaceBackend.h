// What the interface kit needs from the display layer: windows and the screen. The
// display layer installs its backend when the application is built; without one,
// windows are kept in memory only (views, layout and messages still work).
#pragma once

#include <memory>

#include "HostWindow.h"

class InterfaceBackend {
public:
  virtual ~InterfaceBackend() = default;
  virtual std::unique_ptr<HostWindow> CreateHostWindow(HostWindowClient* client) = 0;
  // The main screen, (0, 0, width - 1, height - 1).
  virtual BRect ScreenFrame() = 0;
};

InterfaceBackend* interface_backend();
void set_interface_backend(InterfaceBackend* backend);

// Fixes what BScreen reports (tests use the screens of the examples they check).
void set_screen_frame_override(const BRect* frame);
BRect main_screen_frame();

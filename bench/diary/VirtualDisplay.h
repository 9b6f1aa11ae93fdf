// An X display of the benchmarks' own (Xvfb, no window manager) with a session bus
// beside it, as a desktop has, for the programs they start.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

class VirtualDisplay {
public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Starts the server with a screen of that size and the bus; false (and why on
  // standard output) when either could not be had.
  bool Start(int width, int height);

  Display* Connection() const { return fConnection; }
  // ":5", for DISPLAY.
  const std::string& Name() const { return fName; }
  // For DBUS_SESSION_BUS_ADDRESS.
  const std::string& BusAddress() const { return fBusAddress; }

  // The mapped top-level window of that title and where it is on the screen; 0 when
  // there is none yet.
  Window FindWindow(const char* title, int* x = nullptr, int* y = nullptr) const;
  // The colour of one pixel of the screen, 0xRRGGBB.
  unsigned long PixelAt(int x, int y) const;

private:
  pid_t fServer = -1;
  pid_t fBus = -1;
  Display* fConnection = nullptr;
  std::string fName;
  std::string fBusAddress;
};

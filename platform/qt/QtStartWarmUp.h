// Two waits of a program's first moments, begun early on threads of their own so that
// they pass while the application and its first window are built: reading the font
// configuration (done once per process, the first time any text is measured), and,
// on an X display, connecting to the session bus (the desktop's accessibility bridge
// connects when the first window is shown, and may have to start the bus first).
// Neither changes what the program does; whoever needs either later finds it done,
// or waits for the rest.
#pragma once

#include <thread>

class QtStartWarmUp {
public:
  QtStartWarmUp() = default;
  // Waits for both threads: it goes before the QApplication, which the bus thread uses.
  ~QtStartWarmUp();
  QtStartWarmUp(const QtStartWarmUp&) = delete;
  QtStartWarmUp& operator=(const QtStartWarmUp&) = delete;

  // Before the QApplication is made: starts reading the font configuration.
  void BeforeApplication();
  // Once it is made: waits for the fonts (Qt reads them on the UI thread next), and
  // starts the bus connection when the display is X.
  void AfterApplication();

private:
  std::thread fFontConfiguration;
  std::thread fSessionBus;
};

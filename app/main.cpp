// PlennaDiary: a week diary. No command-line options; the settings are the settings
// file. Exit status 0 after a normal quit, 1 when the program could not start.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/PnApp.h"
#include "app/ProgramRestart.h"
#include "app/SessionSignals.h"
#include "window/WindowGlobals.h"

namespace {

bool HasDisplay()
{
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0')
      return true;
  }
  return false;
}

} // namespace

int main()
{
  if (!HasDisplay()) {
    std::fprintf(stderr, "PlennaDiary: there is no display to show the diary on.\n");
    return 1;
  }
  auto* app = new PnApp();
  WatchSessionSignals(app, kMsgSessionEnding);
  app->Run();
  const bool restart = app->RestartWanted();
  delete app;
  if (restart) {
    // The diary has saved and closed; the new start takes the new settings.
    const int error = RestartProgram();
    std::fprintf(stderr, "PlennaDiary: could not start again: %s\n", std::strerror(error));
  }
  return 0;
}

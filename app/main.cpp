// PlennaDiary: a week diary. Its settings are the settings file; the one command line
// it takes is --export (app/ExportCommand.h), which needs no display. Exit status 0
// after a normal quit, 1 when the program could not start.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ExportCommand.h"
#include "app/PnApp.h"
#include "app/ProgramRestart.h"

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

int main(int argc, char** argv)
{
  if (IsExportCommand(argc, argv))
    return RunExportCommand(argc, argv);
  if (!HasDisplay()) {
    std::fprintf(stderr, "PlennaDiary: there is no display to show the diary on.\n");
    return 1;
  }
  auto* app = new PnApp();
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

// PlennaDiary: a week diary. Its settings are the settings file; the one command line
// it takes is --export (app/ExportCommand.h), which needs no display. Exit status 0
// after a normal quit (and when the diary already runs on this display: its week
// window comes to the front), 1 when the program could not start.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/DiaryEndpoint.h"
#include "app/ExportCommand.h"
#include "app/PnApp.h"
#include "app/ProgramRestart.h"
#include "app/SessionSignals.h"
#include "window/WindowGlobals.h"

namespace {

// A start at the same moment as another waits this long for the other's socket.
constexpr bigtime_t kPatience = 5000000;

int Fail(const char* why)
{
  std::fprintf(stderr, "PlennaDiary: %s\n", why);
  return 1;
}

} // namespace

int main(int argc, char** argv)
{
  if (IsExportCommand(argc, argv))
    return RunExportCommand(argc, argv);
  if (DiaryDisplayName().empty())
    return Fail("there is no display to show the diary on.");
  std::unique_ptr<InstanceEndpoint> endpoint = MakeDiaryEndpoint();
  if (endpoint == nullptr)
    return Fail("the settings folder cannot be made or is not the user's own.");
  switch (endpoint->Claim(kPatience)) {
  case InstanceEndpoint::kFirst:
    break;
  case InstanceEndpoint::kAnswered:
    return 0;
  case InstanceEndpoint::kElsewhere:
    return Fail("the diary is open on another display.");
  case InstanceEndpoint::kUnreachable:
    return Fail("the diary is open but does not answer.");
  }
  auto* app = new PnApp();
  endpoint->Listen([app] { app->PostMessage(PnApp::kMsgToFront); });
  WatchSessionSignals(app, kMsgSessionEnding);
  app->Run();
  endpoint->StopListening();
  const bool restart = app->RestartWanted();
  delete app;
  if (restart) {
    // The diary has saved and closed; the new start takes the new settings, and is the
    // first again once this one has let go of its lock and socket.
    endpoint.reset();
    const int error = RestartProgram();
    std::fprintf(stderr, "PlennaDiary: could not start again: %s\n", std::strerror(error));
  }
  return 0;
}

// PlennaDiary: a week diary. Its settings are the settings file; the command lines it
// takes are --export (app/ExportCommand.h), --merge-year (app/MergeCommand.h), --help
// and --version, none of which needs a display. Exit status 0 after a normal quit (and
// when the diary already runs on this display: its week window comes to the front), 1
// when the program could not start, 2 for a command line it does not take (said before
// any display is reached).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PnVersion.h"
#include "app/DiaryEndpoint.h"
#include "app/DiaryTranslation.h"
#include "app/ExportCommand.h"
#include "app/MergeCommand.h"
#include "app/PnApp.h"
#include "app/ProgramRestart.h"
#include "app/SessionSignals.h"
#include "storage/YearPreload.h"
#include "window/WindowGlobals.h"

namespace {

// A start at the same moment as another waits this long for the other's socket.
constexpr bigtime_t kPatience = 5000000;

int Fail(const char* why)
{
  std::fprintf(stderr, "PlennaDiary: %s\n", why);
  return 1;
}

constexpr int kBadCommandLine = 2;

constexpr char kUsage[] = "Usage: PlennaDiary\n"
                          "       PlennaDiary --export YEAR [--html | --markdown] [FILE]\n"
                          "       PlennaDiary --merge-year BASE OURS THEIRS\n"
                          "       PlennaDiary --help | --version\n";

constexpr char kHelpText[] =
    "\n"
    "Without options, opens the week diary; started again, brings its week window to the\n"
    "front. The diary is kept in $XDG_CONFIG_HOME/Plenna (by default ~/.config/Plenna),\n"
    "one file a year.\n"
    "\n"
    "  --export YEAR  write that year's text as an HTML page (--html, the default) or as\n"
    "                 Markdown (--markdown) to FILE or standard output\n"
    "  --merge-year BASE OURS THEIRS\n"
    "                 merge two versions of a year file by day into OURS (a merge\n"
    "                 driver for git: %O %A %B); exit 0, or 1 when a day changed on\n"
    "                 both sides and keeps both texts\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "See the manual page PlennaDiary(1).\n";

// --help or --version as the only argument: what it prints, else empty.
std::string InformationAsked(int argc, char** argv)
{
  if (argc != 2)
    return std::string();
  if (std::strcmp(argv[1], "--help") == 0)
    return std::string(kUsage) + kHelpText;
  if (std::strcmp(argv[1], "--version") == 0)
    return "PlennaDiary " PN_VERSION "\n";
  return std::string();
}

// What is wrong with a command line that opens the diary (no --export, no --merge-year,
// no lone --help or --version): empty when it is none, which is no argument at all.
std::string CommandLineFault(int argc, char** argv)
{
  if (argc < 2)
    return std::string();
  // After --help or --version nothing more is taken.
  const bool information =
      std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0;
  const char* wrong = information ? argv[2] : argv[1];
  if (wrong[0] == '-' && wrong[1] != '\0')
    return std::string("unknown option \"") + wrong + "\".";
  return std::string("unexpected argument \"") + wrong + "\": the diary takes no file names.";
}

} // namespace

int main(int argc, char** argv)
{
  if (const std::string information = InformationAsked(argc, argv); !information.empty()) {
    std::fputs(information.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (IsExportCommand(argc, argv))
    return RunExportCommand(argc, argv);
  if (IsMergeCommand(argc, argv))
    return RunMergeCommand(argc, argv);
  if (const std::string fault = CommandLineFault(argc, argv); !fault.empty()) {
    std::fprintf(stderr, "PlennaDiary: %s\n", fault.c_str());
    std::fputs(kUsage, stderr);
    return kBadCommandLine;
  }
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
  case InstanceEndpoint::kUntrustedLock: {
    const std::string why = "the lock file " + endpoint->LockPath() + " " +
                            endpoint->LockProblem() + "; remove it if no diary is running.";
    return Fail(why.c_str());
  }
  }
  // The year opens sooner when its file is read while the display is connected.
  StartYearPreloadOfToday();
  // Before the application: Qt's own texts and a first settings record follow it.
  StartDiaryTranslation();
  // The name of data/'s desktop entry and metainfo: the window class docks match.
  set_app_desktop_id("org.plenna.PlennaDiary");
  auto* app = new PnApp();
  const BMessenger toApp(nullptr, app);
  endpoint->Listen([toApp] { toApp.SendMessage(PnApp::kMsgToFront); });
  WatchSessionSignals(toApp, kMsgSessionEnding);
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

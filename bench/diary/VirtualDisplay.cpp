/*
 * Runs a private X server and a session bus as child processes and looks at the server's screen
 * through one connection. Start brings up the server, the connection and the bus in that order,
 * learning the display number and the bus address from a line each child writes into a pipe.
 * Whatever a failed Start leaves behind is taken down by the destructor, and the queries need an
 * open connection.
 */
#include "bench/diary/VirtualDisplay.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// Starts the program with the write end of a pipe open in it (its number in place of
// "FD" among the arguments) and reads the first line it writes there.
pid_t SpawnReadingLine(std::vector<std::string> argv, std::string* line)
{
  int fds[2];
  if (::pipe(fds) != 0)
    return -1;
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // With write end 6, "--print-address=FD" becomes "--print-address=6"; "-displayfd" stays, as the
  // search minds case. This has to come before the pointers are taken, since replacing may move a
  // string's characters.
  for (std::string& argument : argv) {
    const size_t at = argument.find("FD");
    if (at != std::string::npos)
      argument.replace(at, 2, std::to_string(fds[1]));
  }
  std::vector<char*> pointers;
  for (std::string& argument : argv)
    pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  line->clear();
  pollfd wait = {fds[0], POLLIN, 0};
  char c = 0;
  // The 10 seconds are allowed for each byte, not for the whole line. A child that ends early
  // closes the pipe and so ends the loop, which is why callers check the line as well as the pid.
  while (pid > 0 && ::poll(&wait, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
    *line += c;
  ::close(fds[0]);
  return pid;
}

void Stop(pid_t pid)
{
  // A kill with -1 or 0 would signal whole groups of processes instead of one child.
  if (pid <= 0)
    return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

} // namespace

VirtualDisplay::~VirtualDisplay()
{
  // Closed while the server still runs, because Xlib treats a lost server as a fatal error.
  if (fConnection != nullptr)
    XCloseDisplay(fConnection);
  Stop(fBus);
  Stop(fServer);
}

bool VirtualDisplay::Start(int width, int height)
{
  std::string number;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  fServer = SpawnReadingLine(
      {"Xvfb", "-displayfd", "FD", "-screen", "0", screen, "-nolisten", "tcp"}, &number);
  if (fServer <= 0 || number.empty()) {
    std::printf("SKIPPED: Xvfb could not be started\n");
    return false;
  }
  fName = ":" + number;
  fConnection = XOpenDisplay(fName.c_str());
  if (fConnection == nullptr) {
    std::printf("cannot open the display %s\n", fName.c_str());
    return false;
  }
  fBus = SpawnReadingLine({"dbus-daemon", "--session", "--nofork", "--print-address=FD"},
                          &fBusAddress);
  if (fBus <= 0 || fBusAddress.empty()) {
    std::printf("SKIPPED: no session bus (dbus-daemon)\n");
    return false;
  }
  return true;
}

Window VirtualDisplay::FindWindow(const char* title, int* x, int* y) const
{
  Window root = DefaultRootWindow(fConnection);
  Window parent;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(fConnection, root, &root, &parent, &children, &count) == 0)
    return 0;
  for (unsigned int i = 0; i < count && found == 0; i++) {
    char* name = nullptr;
    if (XFetchName(fConnection, children[i], &name) != 0 && name != nullptr) {
      // A window can have its title before it is mapped, so the name alone does not show that it
      // is on the screen.
      XWindowAttributes attributes;
      if (std::strcmp(name, title) == 0 &&
          XGetWindowAttributes(fConnection, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        if (x != nullptr)
          *x = attributes.x;
        if (y != nullptr)
          *y = attributes.y;
        found = children[i];
      }
      XFree(name);
    }
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

unsigned long VirtualDisplay::PixelAt(int x, int y) const
{
  XImage* image =
      XGetImage(fConnection, DefaultRootWindow(fConnection), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr)
    return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return pixel;
}

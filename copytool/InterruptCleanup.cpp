#include "InterruptCleanup.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler: changed only while the signals are blocked.
int gFolder = AT_FDCWD;
char gName[NAME_MAX + 1];
bool gWatching = false;

void on_interrupt(int signal)
{
  if (gWatching)
    unlinkat(gFolder, gName, 0);
  // The handler was reset on entry: the signal, raised again, ends the command once
  // this returns, with the status that tells the caller what ended it.
  raise(signal);
}

} // namespace

InterruptCleanup::Deferred::Deferred()
{
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals)
    sigaddset(&set, signal);
  sigprocmask(SIG_BLOCK, &set, &fSaved);
}

InterruptCleanup::Deferred::~Deferred()
{
  sigprocmask(SIG_SETMASK, &fSaved, nullptr);
}

void InterruptCleanup::Install()
{
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals)
    sigaddset(&action.sa_mask, signal);
  for (int signal : kSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      sigaction(signal, &action, nullptr);
  }
}

void InterruptCleanup::Watch(int dirFd, const char* name)
{
  Deferred deferred;
  size_t length = strnlen(name, NAME_MAX + 1);
  gWatching = length <= NAME_MAX;
  if (!gWatching)
    return;
  std::memcpy(gName, name, length);
  gName[length] = '\0';
  gFolder = dirFd;
}

void InterruptCleanup::Forget()
{
  Deferred deferred;
  gWatching = false;
}

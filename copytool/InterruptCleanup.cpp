#include "InterruptCleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

enum State { kFree, kMaking, kWatching };

// One thread's file. folder and name are written by their thread only while the state
// is kMaking, and read by the handler only once it is kWatching.
struct Place {
  std::atomic<int> state{kFree};
  int folder = AT_FDCWD;
  char name[NAME_MAX + 1];
};

Place gPlaces[InterruptCleanup::kPlaces];
std::atomic<bool> gStopping{false};
thread_local int tPlace = 0;
// A worker's thread has the signals blocked for good: nothing to hold back there.
thread_local bool tBlocked = false;

void SignalSet(sigset_t* set)
{
  sigemptyset(set);
  for (int signal : kSignals)
    sigaddset(set, signal);
}

void OnInterrupt(int signal)
{
  // From here on no thread makes a file; one being made now is waited for.
  gStopping.store(true);
  for (Place& place : gPlaces) {
    int state;
    while ((state = place.state.load()) == kMaking) {
      struct timespec pause = {0, 100000};
      nanosleep(&pause, nullptr);
    }
    if (state == kWatching)
      unlinkat(place.folder, place.name, 0);
  }
  // The handler was reset on entry: the signal, raised again, ends the command once
  // this returns, with the status that tells the caller what ended it.
  raise(signal);
}

} // namespace

InterruptCleanup::Deferred::Deferred()
{
  if (!tBlocked) {
    sigset_t set;
    SignalSet(&set);
    pthread_sigmask(SIG_BLOCK, &set, &fSaved);
  }
  Place& place = gPlaces[tPlace];
  place.state.store(kMaking);
  if (gStopping.load()) {
    // The command is ending: nothing more is made, and the handler need not wait.
    place.state.store(kFree);
    for (;;)
      pause();
  }
}

InterruptCleanup::Deferred::~Deferred()
{
  Place& place = gPlaces[tPlace];
  if (place.state.load() == kMaking)
    place.state.store(kFree);
  if (!tBlocked)
    pthread_sigmask(SIG_SETMASK, &fSaved, nullptr);
}

void InterruptCleanup::Install()
{
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESETHAND;
  SignalSet(&action.sa_mask);
  for (int signal : kSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      sigaction(signal, &action, nullptr);
  }
}

void InterruptCleanup::ServeAs(int place)
{
  tPlace = place > 0 && place < kPlaces ? place : 0;
  sigset_t saved;
  BlockSignals(&saved);
  tBlocked = true;
}

void InterruptCleanup::BlockSignals(sigset_t* saved)
{
  sigset_t set;
  SignalSet(&set);
  pthread_sigmask(SIG_BLOCK, &set, saved);
}

void InterruptCleanup::RestoreSignals(const sigset_t& saved)
{
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

void InterruptCleanup::Watch(int dirFd, const char* name)
{
  Place& place = gPlaces[tPlace];
  size_t length = strnlen(name, NAME_MAX + 1);
  if (length > NAME_MAX)
    return;
  std::memcpy(place.name, name, length);
  place.name[length] = '\0';
  place.folder = dirFd;
  place.state.store(kWatching);
}

void InterruptCleanup::Forget()
{
  gPlaces[tPlace].state.store(kFree);
}

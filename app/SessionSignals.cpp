#include "app/SessionSignals.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

int sPipe[2] = {-1, -1};
// How long the application has to end by itself once told.
constexpr std::chrono::seconds kGrace(5);

void NoteSignal(int number)
{
  // The interrupted code may be about to read errno, which write can change.
  const int saved = errno;
  const char byte = static_cast<char>(number);
  // A full pipe already holds a note: one is enough.
  [[maybe_unused]] const ssize_t wrote = ::write(sPipe[1], &byte, 1);
  errno = saved;
}

} // namespace

void WatchSessionSignals(const BMessenger& target, uint32 what)
{
  if (sPipe[0] >= 0 || ::pipe2(sPipe, O_CLOEXEC) != 0)
    return;
  ::fcntl(sPipe[1], F_SETFL, O_NONBLOCK);
  std::thread([target, what] {
    char byte = 0;
    for (;;) {
      const ssize_t got = ::read(sPipe[0], &byte, 1);
      if (got == 1) {
        target.SendMessage(what);
        // An application busy in a question at the start (before any window holds
        // text) takes no message until it is answered: the session ends all the same,
        // and the record on disk stays for the next start.
        std::this_thread::sleep_for(kGrace);
        std::_Exit(0);
      }
      if (got < 0 && errno == EINTR)
        continue;
      return;
    }
  }).detach();
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

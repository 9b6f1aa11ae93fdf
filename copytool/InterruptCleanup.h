// What an interrupted Replix leaves behind: nothing half written. While a file is being
// written under a new name (a temporary beside its target, or a target that did not
// exist), SIGINT, SIGTERM and SIGHUP remove it before the command ends as the signal
// would have ended it. A signal the command was started ignoring stays ignored.
//
// Several threads may write files at once (the walk's and each worker's), each in a
// place of its own. Workers keep the signals blocked, so the handler runs on the walk's
// thread: it first bars every thread from making another file, waits for any that is
// being made at that moment to be watched, and removes every watched one.
#pragma once

#include <csignal>

class InterruptCleanup {
public:
  // The threads that may write files: the walk's (place 0) and at most this many less one.
  static constexpr int kPlaces = 32;

  // Held while a file is made and watched, so that the two are one step: an interruption
  // in between would leave the file behind. Once the command is being interrupted, a
  // thread that comes here waits for its end instead of making anything.
  class Deferred {
  public:
    Deferred();
    ~Deferred();
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;

  private:
    sigset_t fSaved;
  };

  // Sets the handlers; once per process, before the first file is written.
  static void Install();
  // For a worker's thread, before it writes anything: its place (1 to kPlaces - 1), and
  // the signals blocked for good.
  static void ServeAs(int place);
  // Blocks the three signals in the calling thread; the threads it starts inherit that.
  static void BlockSignals(sigset_t* saved);
  static void RestoreSignals(const sigset_t& saved);
  // From now on an interruption removes name in the folder dirFd (AT_FDCWD for the
  // working folder); the name is copied. Called inside a Deferred.
  static void Watch(int dirFd, const char* name);
  // The file is complete or gone: an interruption leaves it alone.
  static void Forget();
};

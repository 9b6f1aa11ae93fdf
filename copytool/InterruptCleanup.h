// What an interrupted Replix leaves behind: nothing half written. While a file is being
// written under a new name (a temporary beside its target, or a target that did not
// exist), SIGINT, SIGTERM and SIGHUP remove it before the command ends as the signal
// would have ended it. A signal the command was started ignoring stays ignored.
#pragma once

#include <csignal>

class InterruptCleanup {
public:
  // Holds the signals back for its life, so that making a file and watching it are one
  // step: an interruption in between would leave the file behind.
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
  // From now on an interruption removes name in the folder dirFd (AT_FDCWD for the
  // working folder); the name is copied.
  static void Watch(int dirFd, const char* name);
  // The file is complete or gone: an interruption leaves it alone.
  static void Forget();
};

// One running instance of a program per user and display. The first process to start
// holds a lock on a file (the lock ends with the process, however it ends, so a killed
// instance never blocks the next start) and listens on a Unix socket; a later start
// knocks on that socket and leaves. Both live in a folder of the user's own, checked
// for owner, type and mode before use, and each side believes the other only when the
// kernel says it runs as the same user.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "SupportDefs.h"

class InstanceEndpoint {
public:
  enum Outcome {
    // This process is the first: it holds the lock and may listen.
    kFirst,
    // The running instance of this display took the knock; this process may leave.
    kAnswered,
    // The lock is held by an instance on another display: this one must not start.
    kElsewhere,
    // The lock is held and no instance answered in time.
    kUnreachable,
    // The lock file cannot be used (a link, not a plain file, another user's, or it
    // cannot be opened): LockProblem() says what is wrong with it. No instance runs
    // behind it that this process could know of.
    kUntrustedLock,
  };

  // `lockPath` is the lock of what only one process may write (it names the display
  // of its holder); `socketPath` is this display's socket.
  InstanceEndpoint(std::string lockPath, std::string socketPath, std::string display);
  ~InstanceEndpoint();
  InstanceEndpoint(const InstanceEndpoint&) = delete;
  InstanceEndpoint& operator=(const InstanceEndpoint&) = delete;

  // Becomes the first instance, or knocks on the running one, trying for up to
  // `patience` while the other is still setting up its socket.
  Outcome Claim(bigtime_t patience);
  // Calls `onKnock` on a thread of its own for each knock from the same user. Only
  // for the first instance.
  status_t Listen(std::function<void()> onKnock);
  // Stops listening and removes the socket; the lock is kept until destruction.
  void StopListening();

  const std::string& SocketPath() const { return fSocketPath; }
  const std::string& LockPath() const { return fLockPath; }
  // What is wrong with the lock file after kUntrustedLock ("is a symbolic link" ...).
  const std::string& LockProblem() const { return fLockProblem; }

  // The folder for endpoints: `runtimeFolder` ($XDG_RUNTIME_DIR) when it is a folder
  // of this user's with mode 0700, else `fallback`, created 0700 when missing and
  // checked the same way. Empty when neither can be trusted.
  static std::string PrivateFolder(const char* runtimeFolder, const std::string& fallback);
  // A display name made safe for a file name ("" becomes "default").
  static std::string SafeName(const std::string& display);

private:
  bool OpenLockFile();
  bool TakeLock();
  bool OpenSocket();
  bool Knock() const;
  std::string LockHolderDisplay() const;
  void Serve(std::function<void()> onKnock);

  std::string fDisplay;
  std::string fSocketPath;
  std::string fLockPath;
  std::string fLockProblem;
  int fLockFd = -1;
  int fListenFd = -1;
  int fStopPipe[2] = {-1, -1};
  std::thread fListener;
};
